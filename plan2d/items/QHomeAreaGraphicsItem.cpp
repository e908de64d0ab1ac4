#include "plan2d/items/QHomeAreaGraphicsItem.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "foundation/Files.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/items/CoverageMask.h"
#include "plan2d/items/PlanFill.h"
#include "plan2d/items/ShownPolygon.h"

#include <QGraphicsPolygonItem>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTransform>

#include <algorithm>
#include <cmath>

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

// The floor's fill, painted from its outline as the device shows it at the painter's scale
// (ShownPolygon), cut to what is exposed. The reduced outline is kept until the scale or the
// outline changes: a repaint after a scroll cuts it again, a zoom makes it again. A repaint
// costs the pixels in sight and a few corners for each of their columns, so the fill keeps
// no picture of itself, which for a large floor would be as large as the view or, painted
// outside a view, as the floor.
class AreaFill : public QGraphicsPolygonItem, public PlanFill {
public:
    explicit AreaFill(QGraphicsItem* parent) : QGraphicsPolygonItem(parent)
    {
        setFlag(ItemUsesExtendedStyleOption);
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    Filled filledArea(const QTransform& toDevice) override;

private:
    // Up to this many corners the painter fills the cut outline itself, and costs less than a
    // picture of the pixels; past it, it may cost seconds (CoverageMask).
    static constexpr int kPainterFillCorners = 256;
    // The most pixels a band of that fill covers at once.
    static constexpr int kBandPixels = 1 << 20;

    void fillThroughCoverage(QPainter* painter, const QPolygonF& cut, const QRectF& exposed, const QTransform& world,
                             qreal ratio, const QTransform& brushToDevice) const;
    // The outline reduced for the linear part of a map to device pixels.
    const QPolygonF& reducedFor(const QTransform& linear);

    // Shares the outline's points, so that an unchanged outline is known at once.
    QPolygonF m_reducedFrom;
    QTransform m_reducedBy;
    QPolygonF m_reduced;
};

const QPolygonF& AreaFill::reducedFor(const QTransform& linear)
{
    if (linear != m_reducedBy || m_reducedFrom != polygon()) {
        m_reducedFrom = polygon();
        m_reducedBy = linear;
        m_reduced = ShownPolygon::reduce(m_reducedFrom, linear);
    }
    return m_reduced;
}

PlanFill::Filled AreaFill::filledArea(const QTransform& toDevice)
{
    if (polygon().size() < 3 || brush().style() == Qt::NoBrush)
        return Filled();
    const QTransform linear(toDevice.m11(), toDevice.m12(), toDevice.m21(), toDevice.m22(), 0, 0);
    const QPolygonF& reduced = reducedFor(linear);
    return Filled(reduced.translated(toDevice.dx(), toDevice.dy()), fillRule(), reduced.size() > kPainterFillCorners);
}

void AreaFill::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // A floor still being drawn has a corner or two.
    if (polygon().size() < 3) {
        QGraphicsPolygonItem::paint(painter, option, widget);
        return;
    }
    if (isLeftOut())
        return;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
    const QTransform world = painter->worldTransform();
    const QTransform linear =
        QTransform(world.m11(), world.m12(), world.m21(), world.m22(), 0, 0) * QTransform::fromScale(ratio, ratio);
    reducedFor(linear);
    if (m_reduced.isEmpty())
        return;

    // The reduced outline is in device pixels without the device's offset.
    const QTransform shown = QTransform::fromScale(1 / ratio, 1 / ratio) * QTransform::fromTranslate(world.dx(), world.dy());
    // What is exposed on the device, and no more: painted outside a view the whole floor is.
    QRectF exposed = world.mapRect(option->exposedRect);
    if (painter->hasClipping())
        exposed &= world.mapRect(painter->clipBoundingRect());
    if (painter->device())
        exposed &= QRectF(0, 0, painter->device()->width(), painter->device()->height());
    const double scale = std::sqrt(std::abs(linear.determinant()));
    const double margin = 2 + pen().widthF() * (pen().isCosmetic() ? ratio : scale);
    const QRectF cutAt = shown.inverted().mapRect(exposed).adjusted(-margin, -margin, margin, margin);
    const QPolygonF cut = ShownPolygon::clip(m_reduced, cutAt);
    if (cut.isEmpty())
        return;

    // The brush and the pen kept where they were in the item's own coordinates.
    const QTransform origin = QTransform::fromTranslate(painter->brushOrigin().x(), painter->brushOrigin().y());
    const QTransform brushToDevice = brush().transform() * origin * world * QTransform::fromScale(ratio, ratio);
    QBrush fill = brush();
    fill.setTransform(fill.transform() * origin * world * shown.inverted() * origin.inverted());
    QPen outline = pen();
    if (!outline.isCosmetic())
        outline.setWidthF(outline.widthF() * scale / ratio);
    painter->save();
    if (cut.size() > kPainterFillCorners) {
        fillThroughCoverage(painter, cut, exposed, world, ratio, brushToDevice);
        fill = Qt::NoBrush;
    }
    if (fill.style() != Qt::NoBrush || outline.style() != Qt::NoPen) {
        painter->setWorldTransform(shown);
        painter->setPen(outline);
        painter->setBrush(fill);
        painter->drawPolygon(cut, fillRule());
    }
    painter->restore();
}

// The fill of a cut outline of many corners: its coverage of the exposed pixels, laid over the
// brush painted in a picture of them. `cut` is in device pixels without the device's offset,
// `exposed` in the painter's device coordinates.
void AreaFill::fillThroughCoverage(QPainter* painter, const QPolygonF& cut, const QRectF& exposed,
                                   const QTransform& world, qreal ratio, const QTransform& brushToDevice) const
{
    const QPolygonF onDevice = cut.translated(QPointF(world.dx(), world.dy()) * ratio);
    const QRectF exposedPixels(exposed.topLeft() * ratio, exposed.size() * ratio);
    const QRect pixels = (onDevice.boundingRect() & exposedPixels).toAlignedRect();
    // A wood picture that could not be read fills nothing.
    if (pixels.isEmpty() || (brush().style() == Qt::TexturePattern && brush().textureImage().isNull()))
        return;
    painter->setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    // In bands of a bounded number of pixels: a picture of the plan (an export) may be tens of
    // thousands of pixels on a side.
    const int bandRows = std::max(1, kBandPixels / pixels.width());
    for (int top = pixels.top(); top <= pixels.bottom(); top += bandRows) {
        const QRect band(pixels.left(), top, pixels.width(), std::min(bandRows, pixels.bottom() + 1 - top));
        // The thread's picture of a band, kept from paint to paint while its size does: the
        // system fills fresh memory page by page at a cost above that of painting it.
        thread_local QImage picture;
        if (picture.size() != band.size())
            picture = QImage(band.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter onPicture(&picture);
        onPicture.setRenderHints(painter->renderHints());
        QBrush fill = brush();
        fill.setTransform(brushToDevice * QTransform::fromTranslate(-band.x(), -band.y()));
        // The brush takes every pixel's place, whatever the band held before.
        onPicture.setCompositionMode(QPainter::CompositionMode_Source);
        onPicture.fillRect(picture.rect(), fill);
        onPicture.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        onPicture.drawImage(0, 0, CoverageMask::coverage(onDevice, band, fillRule()));
        onPicture.end();
        painter->drawImage(band.topLeft(), picture);
    }
}

} // namespace

QHomeAreaGraphicsItem::QHomeAreaGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeArea* area)
    : QBaseHomeGraphicsItem(parent, scene, area), m_area(area)
{
    m_polygon = new AreaFill(this);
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
