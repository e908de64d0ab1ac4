#include "plan2d/items/QHomeAreaGraphicsItem.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "foundation/Files.h"
#include "plan2d/PlanStyle.h"

#include <QGraphicsPolygonItem>
#include <QImage>
#include <QTransform>

namespace {

// Read once; a missing picture leaves the fill empty. An image rather than a pixmap, so that
// the brush may outlive the application object. The picture is that of a new room's floor in
// 3D, and like there it spans a metre.
const QBrush& woodFill()
{
    static const QBrush brush = [] {
        const QImage picture(appFilePath("/icon/wood_fill.png"), "png");
        QBrush made(picture);
        if (!picture.isNull())
            made.setTransform(QTransform::fromScale(double(PlanStyle::kSceneScale) / picture.width(),
                                                    double(PlanStyle::kSceneScale) / picture.height()));
        return made;
    }();
    return brush;
}

} // namespace

QHomeAreaGraphicsItem::QHomeAreaGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeArea* area)
    : QBaseHomeGraphicsItem(parent, scene, area), m_area(area)
{
    m_polygon = new QGraphicsPolygonItem(this);
    m_polygon->setPen(Qt::NoPen);
    m_polygon->setBrush(woodFill());
    // Filling an outline of tens of thousands of corners costs seconds; the plan repaints far
    // more often than it changes scale or the floor changes shape.
    m_polygon->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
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
