#include "plan2d/items/SymbolPictures.h"

#include "document/home/DesignFile.h"
#include "document/home/EntityHoldings.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/SymbolPictureSize.h"
#include "foundation/WeakRef.h"
#include "plan2d/Home2DView.h"
#include "plan2d/PlanStyle.h"

#include <QCache>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// The weight counts a picture at the view's closest scale.
static_assert(symbolPicture::kClosestPixelsPerUnit == 0.001 * PlanStyle::kSceneScale * Home2DView::kZoomMax);

// One picture serves every object drawn through the same linear map from drawing units to
// the picture's pixels over the same background, with the same smoothing on a device of the
// same pixel ratio: where it is drawn, and how it is turned there, differ.
struct Key {
    quintptr symbol;
    float m11, m12, m21, m22;
    float pixelRatio;
    bool antialiased;
    QRgb background;

    bool operator==(const Key& other) const
    {
        return symbol == other.symbol && m11 == other.m11 && m12 == other.m12 && m21 == other.m21
               && m22 == other.m22 && pixelRatio == other.pixelRatio && antialiased == other.antialiased
               && background == other.background;
    }
};

uint qHash(const Key& key, uint seed = 0)
{
    seed = ::qHash(key.symbol, seed);
    for (float value : {key.m11, key.m12, key.m21, key.m22, key.pixelRatio})
        seed = ::qHash(value, seed);
    seed = ::qHash(key.background, seed);
    return ::qHash(key.antialiased, seed);
}

struct Picture {
    // A drawing freed and another made at its address must not find this picture.
    WeakRef<DxfSymbol> symbol;
    QImage image;
    // How much smaller than on the device the picture was made.
    double shrink;
};

constexpr int kMargin = symbolPicture::kMarginPixels;

QCache<Key, Picture>& pictures()
{
    // Never destroyed: nothing at the program's end needs the pictures freed.
    static auto* kept = new QCache<Key, Picture>(int(SymbolPictures::keptBytes() >> 10));
    return *kept;
}

std::size_t g_made = 0;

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

// The picture of the drawing over its box filled with the background, through the picture's
// map, made smaller by shrink.
QImage makePicture(DxfSymbol& symbol, const QRectF& drawing, const QTransform& linear, double shrink, qreal ratio,
                   bool antialiased, const QColor& background)
{
    const QRectF spanned = linear.mapRect(drawing);
    const QSizeF logical(std::ceil(spanned.width() * shrink) + 2 * kMargin,
                         std::ceil(spanned.height() * shrink) + 2 * kMargin);
    QImage image(int(std::ceil(logical.width() * ratio)), int(std::ceil(logical.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.setTransform(linear * QTransform::fromScale(shrink, shrink)
                         * QTransform::fromTranslate(kMargin - spanned.left() * shrink, kMargin - spanned.top() * shrink));
    painter.fillRect(drawing, background);
    painter.setPen(DxfSymbol::planPen());
    symbol.paint(&painter);
    ++g_made;
    return image;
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

std::size_t SymbolPictures::keptBytes()
{
    return DesignFile::kMaxDesignUnits * EntityHoldings::kSymbolPicturePixelsPerUnit * 4;
}

void SymbolPictures::paint(QPainter* painter, DxfSymbol& symbol, const Vector2& scale, const QColor& background)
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
        painter->save();
        painter->setWorldTransform(local, true);
        painter->fillRect(drawing, background);
        painter->setPen(DxfSymbol::planPen());
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(drawing);
        painter->restore();
        return;
    }

    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
    const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
    const Key key{quintptr(&symbol), float(upright.m11()), float(upright.m12()), float(upright.m21()),
                  float(upright.m22()), float(ratio), antialiased, background.rgba()};
    QImage image;
    double shrink = 1;
    const Picture* kept = pictures().object(key);
    if (kept && kept->symbol.get() == &symbol) {
        image = kept->image;
        shrink = kept->shrink;
    } else {
        shrink = symbolPicture::shrinkOf(side * ratio, symbol.strokeCount());
        image = makePicture(symbol, drawing, upright, shrink, ratio, antialiased, background);
        if (image.isNull())
            return;
        const int kib = int(image.sizeInBytes() >> 10) + 1;
        pictures().insert(key, new Picture{&symbol, image, shrink}, kib);
    }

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

std::size_t SymbolPictures::made()
{
    return g_made;
}

std::size_t SymbolPictures::keptNow()
{
    return std::size_t(pictures().totalCost()) << 10;
}
