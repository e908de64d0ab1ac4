#include "plan2d/OverlayItems.h"

#include "foundation/geometry/Vector2.h"

#include <QAbstractGraphicsShapeItem>
#include <QBrush>
#include <QPen>

void setShapeAlpha(QAbstractGraphicsShapeItem* item, qreal alpha)
{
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
    const Vector2 local = Vector2::fromAngle(static_cast<float>(item->rotation())).toLocal(relative.x, relative.y);
    return rect.contains(QPointF(local.x, local.y));
}
