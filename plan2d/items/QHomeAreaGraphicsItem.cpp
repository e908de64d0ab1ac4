#include "plan2d/items/QHomeAreaGraphicsItem.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "foundation/Files.h"
#include "plan2d/PlanStyle.h"

#include <QGraphicsPolygonItem>
#include <QImage>

namespace {

// Read once; a missing picture leaves the fill empty. An image rather than a pixmap, so that
// the brush may outlive the application object.
const QBrush& woodFill()
{
    static const QBrush brush(QImage(appFilePath("/icon/wood_fill.png"), "png"));
    return brush;
}

} // namespace

QHomeAreaGraphicsItem::QHomeAreaGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeArea* area)
    : QBaseHomeGraphicsItem(parent, scene, area), m_area(area)
{
    m_polygon = new QGraphicsPolygonItem(this);
    m_polygon->setPen(Qt::NoPen);
    m_polygon->setBrush(woodFill());
}

void QHomeAreaGraphicsItem::updateFromEntity()
{
    const std::vector<HomeAreaPoint*> corners = m_area->getPolygon();
    if (corners.empty())
        return;
    QPolygonF polygon;
    for (const HomeAreaPoint* corner : corners)
        polygon << corner->position().toScenePoint();
    m_polygon->setPolygon(polygon);
    m_polygon->setPen(corners.size() < 3 ? PlanStyle::pen(Qt::white) : QPen(Qt::NoPen));
}
