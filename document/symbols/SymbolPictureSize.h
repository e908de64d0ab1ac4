#pragma once

#include "foundation/geometry/Vector2.h"

#include <cstddef>

// The plan draws a symbol from a picture of its drawing, one for each size objects show it at
// and each scale of the view, upright, turned as each object is turned as it is drawn. Its
// size follows from the drawing's box, the size it is shown at and the view's scale: what
// the picture costs in memory follows its pixels, what making it costs its strokes times the
// pixels each stroke crosses, and what the design weighs of it is counted from the same sizes
// (EntityHoldings).
namespace symbolPicture {

// Drawn as the outline of its bounds below this many pixels a side: the strokes would only
// blot a few pixels, at the cost of all of them.
constexpr double kOutlineBelowPixels = 4;
// The largest side of a picture, in device pixels: 16 MiB of picture.
constexpr double kMaxSidePixels = 2048;
// A picture's largest side times the drawing's strokes stays within this: the painter's time
// follows the pixels each stroke covers, at most about a second. A picture that would be
// larger is made smaller and drawn enlarged.
constexpr double kMaxStrokePixels = 32e6;
// Pixels around the drawing's box: a smoothed stroke spreads past it.
constexpr int kMarginPixels = 2;
// Device pixels a drawing unit (a millimetre) spans at an object scale of 1, in the view at
// its first scale (70 pixels a metre) and at its closest (eight times that).
constexpr double kPixelsPerUnit = 0.07;
constexpr double kClosestPixelsPerUnit = 8 * kPixelsPerUnit;

// How much smaller than on the device the picture of a drawing of that many strokes is made,
// whose larger side spans `side` device pixels.
double shrinkOf(double side, std::size_t strokes);

// The picture of a drawing whose box is `box` drawing units, shown at `scale`, in the view at
// its closest: the most any view makes of it. Its pixels, and its strokes times its larger
// side in pixels (the most pixels a stroke crosses, what the painter's time follows); none
// where it shows as an outline.
struct Closest {
    double pixels = 0;
    double strokePixels = 0;
};
Closest closest(const Vector2& box, const Vector2& scale, std::size_t strokes);

} // namespace symbolPicture
