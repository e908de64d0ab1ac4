#include "plan2d/items/SymbolPictures.h"

#include "document/home/DesignFile.h"
#include "document/home/EntityHoldings.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/SymbolPictureSize.h"
#include "document/symbols/SymbolStrokes.h"
#include "plan2d/Home2DView.h"
#include "plan2d/PlanStyle.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QPaintDevice>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>

// The weight counts a picture at the view's closest scale.
static_assert(symbolPicture::kClosestPixelsPerUnit == 0.001 * PlanStyle::kSceneScale * Home2DView::kZoomMax);

bool SymbolPictures::Key::operator==(const Key& other) const
{
    return symbol == other.symbol && m11 == other.m11 && m12 == other.m12 && m21 == other.m21 && m22 == other.m22
           && pixelRatio == other.pixelRatio && antialiased == other.antialiased && background == other.background;
}

uint qHash(const SymbolPictures::Key& key, uint seed)
{
    seed = ::qHash(key.symbol, seed);
    for (float value : {key.m11, key.m12, key.m21, key.m22, key.pixelRatio})
        seed = ::qHash(value, seed);
    seed = ::qHash(key.background, seed);
    return ::qHash(key.antialiased, seed);
}

namespace {

constexpr int kMargin = symbolPicture::kMarginPixels;

// Each picture being made holds its drawing's strokes and the picture (16 MiB at the
// largest): two at a time bring a design's pictures at twice the pace of one and leave the
// renderer's threads the rest of the processor.
int workerCount()
{
    return std::max(1, std::min(2, QThread::idealThreadCount() - 1));
}

// The linear map from drawing units to the device split into the picture's map and the turn
// that follows it: linear = picture * turn, the picture's map scaling the drawing along its
// own axes (mirrored where the device is) and the turn a rotation. A map that does more than
// scale and turn (a view that shears) makes a picture of its own, drawn unturned.
void split(const QTransform& linear, QTransform& picture, QTransform& turn)
{
    const double x = std::hypot(linear.m11(), linear.m12());
    const double y = std::hypot(linear.m21(), linear.m22());
    const double dot = linear.m11() * linear.m21() + linear.m12() * linear.m22();
    const double determinant = linear.m11() * linear.m22() - linear.m12() * linear.m21();
    if (!(x > 0) || !(y > 0) || std::abs(dot) > 1e-9 * x * y) {
        picture = linear;
        turn = QTransform();
        return;
    }
    const double yScale = determinant < 0 ? -y : y;
    picture = QTransform::fromScale(x, yScale);
    turn = QTransform(linear.m11() / x, linear.m12() / x, linear.m21() / yScale, linear.m22() / yScale, 0, 0);
}

// The drawing's box filled with the background and outlined, through `local` from drawing
// units to the painter's coordinates.
void drawOutline(QPainter* painter, const QTransform& local, const QRectF& drawing, const QColor& background)
{
    painter->save();
    painter->setWorldTransform(local, true);
    painter->fillRect(drawing, background);
    painter->setPen(DxfSymbol::planPen());
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(drawing);
    painter->restore();
}

// Draws the part of the picture the device shows through `toDevice`, from the picture's
// logical pixels: a turned picture drawn much enlarged would pass the painter's range.
void drawVisiblePart(QPainter* painter, const QImage& image, qreal ratio, const QTransform& toDevice)
{
    QRectF shown = painter->device() ? QRectF(0, 0, painter->device()->width(), painter->device()->height()) : QRectF();
    if (painter->hasClipping())
        shown = shown.isEmpty() ? painter->clipBoundingRect() : shown.intersected(painter->clipBoundingRect());
    const QRectF whole(QPointF(0, 0), QSizeF(image.size()) / ratio);
    QRectF part = whole;
    if (!shown.isEmpty()) {
        const QRectF seen = toDevice.inverted().mapRect(shown);
        // A pixel more each way: a smoothed pixel at the edge reads its neighbours.
        part = QRectF(QPointF(std::floor(seen.left()) - 1, std::floor(seen.top()) - 1),
                      QPointF(std::ceil(seen.right()) + 1, std::ceil(seen.bottom()) + 1))
                   .intersected(whole);
    }
    if (part.isEmpty())
        return;
    painter->setTransform(toDevice);
    // The picture's transparent margin already smooths the edge of what it shows: smoothing
    // the turned rectangle's edge as well would only double the cost of every pixel.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->drawImage(part, image, QRectF(part.topLeft() * ratio, part.size() * ratio));
}

} // namespace

SymbolPictures::SymbolPictures()
    : m_pictures(int(keptBytes() >> 10)),
      m_work("symbol picture made", workerCount(),
             [this](std::uint64_t request, SymbolPictureWork::Picture made) { handOver(request, std::move(made)); })
{
}

SymbolPictures::~SymbolPictures() = default;

std::size_t SymbolPictures::keptBytes()
{
    return DesignFile::kMaxDesignUnits * EntityHoldings::kSymbolPicturePixelsPerUnit * 4;
}

void SymbolPictures::paint(QPainter* painter, QWidget* viewport, DxfSymbol& symbol, const Vector2& scale,
                           const QColor& background, const std::shared_ptr<Waiter>& waiter)
{
    const Box2d box = symbol.bounds();
    if (box.isEmpty())
        return;
    const Vector2 size = box.size();
    const QRectF drawing(box.min.x, box.min.y, size.x, size.y);
    const QTransform local = symbol.scaledTransform(scale);
    const QTransform toDevice = local * painter->combinedTransform();
    const QRectF onDevice = toDevice.mapRect(drawing);
    const QTransform linear(toDevice.m11(), toDevice.m12(), toDevice.m21(), toDevice.m22(), 0, 0);
    QTransform upright;
    QTransform turn;
    split(linear, upright, turn);
    const QRectF spanned = upright.mapRect(drawing);
    const double side = std::max(spanned.width(), spanned.height());
    if (!std::isfinite(side) || !std::isfinite(onDevice.left()) || !std::isfinite(onDevice.top()))
        return;
    if (side < symbolPicture::kOutlineBelowPixels) {
        drawOutline(painter, local, drawing, background);
        return;
    }

    followScale(viewport);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
    const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
    const Key key{quintptr(&symbol), float(upright.m11()), float(upright.m12()), float(upright.m21()),
                  float(upright.m22()), float(ratio), antialiased, background.rgba()};
    const Picture* kept = m_pictures.object(key);
    if (kept && kept->symbol.get() != &symbol) {
        m_pictures.remove(key);
        kept = nullptr;
    }
    if (!kept || kept->image.isNull()) {
        drawOutline(painter, local, drawing, background);
        if (!kept && m_asking)
            ask(key, Job{antialiased, symbol.sharedGeometry(), drawing, upright, side * ratio, ratio, background}, symbol,
                waiter);
        return;
    }
    const QImage& image = kept->image;
    const double shrink = kept->shrink;

    painter->save();
    painter->resetTransform();
    if (turn.isIdentity()) {
        // Drawn at a whole pixel, a picture of the device's size is copied as it is.
        QPointF at = onDevice.topLeft() - QPointF(kMargin, kMargin) / shrink;
        if (shrink == 1)
            at = QPointF(std::round(at.x()), std::round(at.y()));
        painter->drawImage(QRectF(at, QSizeF(image.size()) / ratio / shrink), image);
    } else {
        // A picture pixel at q stands for the drawing's point p with q = p * upright * shrink +
        // corner, which the device shows at p * upright * turn + the device's offset.
        const QPointF corner = QPointF(kMargin, kMargin) - spanned.topLeft() * shrink;
        QTransform toTurned = QTransform::fromTranslate(-corner.x(), -corner.y()) * QTransform::fromScale(1 / shrink, 1 / shrink)
                              * turn * QTransform::fromTranslate(toDevice.dx(), toDevice.dy());
        if (shrink == 1)
            toTurned.setMatrix(toTurned.m11(), toTurned.m12(), 0, toTurned.m21(), toTurned.m22(), 0,
                               std::round(toTurned.dx()), std::round(toTurned.dy()), 1);
        drawVisiblePart(painter, image, ratio, toTurned);
    }
    painter->restore();
}

void SymbolPictures::followScale(QWidget* viewport)
{
    const auto* view = viewport ? qobject_cast<const QGraphicsView*>(viewport->parentWidget()) : nullptr;
    if (!view)
        return;
    const QTransform& t = view->transform();
    const QTransform linear(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
    const qreal ratio = viewport->devicePixelRatioF();
    if (linear == m_viewScale && ratio == m_viewRatio)
        return;
    m_viewScale = linear;
    m_viewRatio = ratio;
    dropAll();
}

void SymbolPictures::dropAll()
{
    m_work.dropAll();
    m_pictures.clear();
    m_asked.clear();
    m_requests.clear();
}

void SymbolPictures::ask(const Key& key, const Job& job, DxfSymbol& symbol, const std::shared_ptr<Waiter>& waiter)
{
    const auto asked = m_asked.constFind(key);
    auto found = asked != m_asked.constEnd() ? m_requests.find(*asked) : m_requests.end();
    // None asked yet, or asked for a drawing freed since, whose address this one took.
    if (found == m_requests.end() || found->second.symbol.get() != &symbol) {
        if (found != m_requests.end())
            m_requests.erase(found);
        const std::uint64_t id = m_work.ask([job](const std::function<bool()>& current) { return make(job, current); });
        m_asked.insert(key, id);
        found = m_requests.emplace(id, Request{key, &symbol, {}}).first;
    }
    if (waiter && waiter->request != found->first) {
        waiter->request = found->first;
        found->second.waiters.push_back(waiter);
    }
}

std::optional<SymbolPictureWork::Picture> SymbolPictures::make(const Job& job, const std::function<bool()>& current)
{
    // The picture of the drawing over its box filled with the background, through the
    // picture's map, made smaller by shrink.
    const double shrink = symbolPicture::shrinkOf(job.side, DxfSymbol::strokeCount(*job.geometry));
    const QRectF spanned = job.upright.mapRect(job.drawing);
    const QSizeF logical(std::ceil(spanned.width() * shrink) + 2 * kMargin,
                         std::ceil(spanned.height() * shrink) + 2 * kMargin);
    QImage image(int(std::ceil(logical.width() * job.ratio)), int(std::ceil(logical.height() * job.ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull()) {
        image.setDevicePixelRatio(job.ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, job.antialiased);
        painter.setTransform(job.upright * QTransform::fromScale(shrink, shrink)
                             * QTransform::fromTranslate(kMargin - spanned.left() * shrink, kMargin - spanned.top() * shrink));
        painter.fillRect(job.drawing, job.background);
        painter.setPen(DxfSymbol::planPen());
        if (!SymbolStrokes::of(*job.geometry).paint(&painter, current))
            return std::nullopt;
    }
    return SymbolPictureWork::Picture{std::move(image), shrink};
}

void SymbolPictures::handOver(std::uint64_t id, SymbolPictureWork::Picture made)
{
    // Asked for a drawing freed meanwhile, whose address another one took.
    const auto found = m_requests.find(id);
    if (found == m_requests.end())
        return;
    const Request request = std::move(found->second);
    m_requests.erase(found);
    m_asked.remove(request.key);
    // One that could not be made is kept as such: the objects go on showing their outlines
    // rather than ask for it at every repaint.
    const int kib = int(made.image.sizeInBytes() >> 10) + 1;
    m_pictures.insert(request.key, new Picture{request.symbol, std::move(made.image), made.shrink}, kib);
    for (const std::weak_ptr<Waiter>& weak : request.waiters) {
        const std::shared_ptr<Waiter> waiter = weak.lock();
        if (waiter && waiter->request == id)
            waiter->item->update();
    }
}

void SymbolPictures::suspend()
{
    m_asking = false;
    dropAll();
}

void SymbolPictures::resume()
{
    m_asking = true;
}

void SymbolPictures::finish()
{
    m_work.finish();
}

std::size_t SymbolPictures::keptNow() const
{
    return std::size_t(m_pictures.totalCost()) << 10;
}
