#pragma once

#include <QtGlobal>

class QAbstractGraphicsShapeItem;
class QGraphicsItem;
class QRectF;
class Vector2;

// Helpers for the handles and frames that tools lay over the plan.

// Gives the pen colour and the brush colour of the item the alpha (0 to 1).
void setShapeAlpha(QAbstractGraphicsShapeItem* item, qreal alpha);

// Whether a scene point, taken relative to the item's position into its rotated frame,
// lies in the rectangle (the item's own coordinates; scale and parents are not considered).
bool containsInItemFrame(const QGraphicsItem* item, const QRectF& rect, const Vector2& scenePoint);
