/*
 * Small building blocks for tool overlays: finding the plan scene, making pens and markers in one
 * style, fading an item, and testing a point against a turned item. They keep no state, and the
 * marker joins the scene it is given, which then owns it.
 */
#include "plan2d/OverlayItems.h"

#include "foundation/geometry/Vector2.h"
#include "plan2d/IView2D.h"
#include "plan2d/IViewService2D.h"
#include "plan2d/PlanStyle.h"

#include <QAbstractGraphicsShapeItem>
#include <QBrush>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPen>

QGraphicsScene* registeredPlanScene()
{
    IView2D* view = IViewService2D::registeredView();
    return view ? view->scene() : nullptr;
}

QPen framePen(const QColor& color, qreal width)
{
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QGraphicsRectItem* addJointMarker(QGraphicsScene* scene)
{
    QGraphicsRectItem* marker = scene->addRect(QRectF(-5, -5, 8, 8), framePen(PlanStyle::overlayColor(), 2), Qt::NoBrush);
    marker->setZValue(PlanStyle::kToolOverlayZ);
    marker->hide();
    return marker;
}

void setShapeAlpha(QAbstractGraphicsShapeItem* item, qreal alpha)
{
    // pen() and brush() return copies, so a changed colour shows only once the copy is set back.
    // Styles are kept: an item with no brush stays unfilled.
    QPen pen = item->pen();
    QColor color = pen.color();
    color.setAlphaF(alpha);
    pen.setColor(color);
    item->setPen(pen);
    QBrush brush = item->brush();
    color = brush.color();
    color.setAlphaF(alpha);
    brush.setColor(color);
    item->setBrush(brush);
}

bool containsInItemFrame(const QGraphicsItem* item, const QRectF& rect, const Vector2& scenePoint)
{
    const Vector2 relative = scenePoint - Vector2(item->pos());
    // Undoes the item's turn: for an item at (100, 50) turned by 90 degrees, scene point (100, 60)
    // is (0, 10) relative to it and (10, 0) in its frame.
    const Vector2 local = Vector2::fromAngle(static_cast<float>(item->rotation())).toLocal(relative.x, relative.y);
    return rect.contains(QPointF(local.x, local.y));
}
