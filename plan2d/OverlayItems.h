#pragma once

#include <QPen>
#include <QtGlobal>

class QAbstractGraphicsShapeItem;
class QColor;
class QGraphicsItem;
class QGraphicsRectItem;
class QGraphicsScene;
class QRectF;
class Vector2;

// Helpers for the handles and frames that tools lay over the plan.

// The scene of the view registered with the view service, or null while there is none.
QGraphicsScene* registeredPlanScene();

// The pen of frames and markers: the colour at the width, with sharp corners.
QPen framePen(const QColor& color, qreal width);

// The square that marks a found wall end or joint: hidden, above the plan items, until a
// tool moves and shows it.
QGraphicsRectItem* addJointMarker(QGraphicsScene* scene);

// Gives the pen colour and the brush colour of the item the alpha (0 to 1).
void setShapeAlpha(QAbstractGraphicsShapeItem* item, qreal alpha);

// Whether a scene point, taken relative to the item's position into its rotated frame,
// lies in the rectangle (the item's own coordinates; scale and parents are not considered).
bool containsInItemFrame(const QGraphicsItem* item, const QRectF& rect, const Vector2& scenePoint);
