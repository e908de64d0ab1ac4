/*
 * Computes how large a symbol's picture gets and what it costs at the closest view; closest scales
 * the box to pixels, then applies shrinkOf and adds the margins.
 */
#include "document/symbols/SymbolPictureSize.h"

#include <algorithm>
#include <cmath>

namespace symbolPicture {

double shrinkOf(double side, std::size_t strokes)
{
    const double drawn = double(std::max<std::size_t>(1, strokes));
    // With 32000 strokes and a side of 2000 the limits are 1, 1.024 and 0.5, so the picture is
    // made at half size. The side must be above zero.
    return std::min({1.0, kMaxSidePixels / side, kMaxStrokePixels / (drawn * side)});
}

Closest closest(const Vector2& box, const Vector2& scale, std::size_t strokes)
{
    const double width = std::abs(double(box.x) * double(scale.x)) * kClosestPixelsPerUnit;
    const double height = std::abs(double(box.y) * double(scale.y)) * kClosestPixelsPerUnit;
    const double side = std::max(width, height);
    // Written so that a side that is no number shows nothing, as the plan draws it.
    if (!(side >= kOutlineBelowPixels) || !std::isfinite(side))
        return {};
    const double shrink = shrinkOf(side, strokes);
    const double pictureWidth = std::ceil(width * shrink) + 2 * kMarginPixels;
    const double pictureHeight = std::ceil(height * shrink) + 2 * kMarginPixels;
    return {pictureWidth * pictureHeight, double(strokes) * std::max(pictureWidth, pictureHeight)};
}

} // namespace symbolPicture
