#include "plan2d/items/SymbolPictures.h"

#include "document/symbols/DxfSymbol.h"
#include "foundation/WeakRef.h"

#include <QCache>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// One picture serves every object drawn through the same linear map from drawing units to
// device pixels, with the same smoothing on a device of the same pixel ratio: only where it
// is drawn differs.
struct Key {
    quintptr symbol;
    float m11, m12, m21, m22;
    float pixelRatio;
    bool antialiased;

    bool operator==(const Key& other) const
    {
        return symbol == other.symbol && m11 == other.m11 && m12 == other.m12 && m21 == other.m21
               && m22 == other.m22 && pixelRatio == other.pixelRatio && antialiased == other.antialiased;
    }
};

uint qHash(const Key& key, uint seed = 0)
{
    seed = ::qHash(key.symbol, seed);
    for (float value : {key.m11, key.m12, key.m21, key.m22, key.pixelRatio})
        seed = ::qHash(value, seed);
    return ::qHash(key.antialiased, seed);
}

struct Picture {
    // A drawing freed and another made at its address must not find this picture.
    WeakRef<DxfSymbol> symbol;
    QImage image;
    // How much smaller than on the device the picture was made.
    double shrink;
};

// Pixels around the drawing's box: a smoothed stroke spreads past it.
constexpr int kMargin = 2;

QCache<Key, Picture>& pictures()
{
    // Never destroyed: nothing at the program's end needs the pictures freed.
    static auto* kept = new QCache<Key, Picture>(int(SymbolPictures::kKeptBytes >> 10));
    return *kept;
}

std::size_t g_made = 0;

// The picture of the drawing through the linear part of toDevice, made smaller by shrink.
QImage makePicture(DxfSymbol& symbol, const QRectF& drawing, const QTransform& toDevice, double shrink,
                   qreal ratio, bool antialiased)
{
    const QTransform linear(toDevice.m11(), toDevice.m12(), toDevice.m21(), toDevice.m22(), 0, 0);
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
    painter.setPen(DxfSymbol::planPen());
    symbol.paint(&painter);
    ++g_made;
    return image;
}

} // namespace

void SymbolPictures::paint(QPainter* painter, DxfSymbol& symbol, const Vector2& scale)
{
    const Box2d box = symbol.bounds();
    if (box.isEmpty())
        return;
    const Vector2 size = box.size();
    const QRectF drawing(box.min.x, box.min.y, size.x, size.y);
    const QTransform local = symbol.scaledTransform(scale);
    const QTransform toDevice = local * painter->combinedTransform();
    const QRectF onDevice = toDevice.mapRect(drawing);
    const double side = std::max(onDevice.width(), onDevice.height());
    if (!std::isfinite(side) || !std::isfinite(onDevice.left()) || !std::isfinite(onDevice.top()))
        return;
    if (side < kOutlineBelowPixels) {
        painter->save();
        painter->setWorldTransform(local, true);
        painter->setPen(DxfSymbol::planPen());
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(drawing);
        painter->restore();
        return;
    }

    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
    const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
    const Key key{quintptr(&symbol), float(toDevice.m11()), float(toDevice.m12()), float(toDevice.m21()),
                  float(toDevice.m22()), float(ratio), antialiased};
    QImage image;
    double shrink = 1;
    const Picture* kept = pictures().object(key);
    if (kept && kept->symbol.get() == &symbol) {
        image = kept->image;
        shrink = kept->shrink;
    } else {
        const double pixels = side * ratio;
        const double strokes = double(std::max<std::size_t>(1, symbol.strokeCount()));
        shrink = std::min({1.0, kMaxSidePixels / pixels, kMaxStrokePixels / (strokes * pixels)});
        image = makePicture(symbol, drawing, toDevice, shrink, ratio, antialiased);
        if (image.isNull())
            return;
        const int kib = int(image.sizeInBytes() >> 10) + 1;
        pictures().insert(key, new Picture{&symbol, image, shrink}, kib);
    }

    // Drawn at a whole pixel, a picture of the device's size is copied as it is.
    QPointF at = onDevice.topLeft() - QPointF(kMargin, kMargin) / shrink;
    if (shrink == 1)
        at = QPointF(std::round(at.x()), std::round(at.y()));
    painter->save();
    painter->resetTransform();
    painter->drawImage(QRectF(at, QSizeF(image.size()) / ratio / shrink), image);
    painter->restore();
}

std::size_t SymbolPictures::made()
{
    return g_made;
}
