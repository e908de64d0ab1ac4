#pragma once

#include "foundation/geometry/Vector2.h"

#include <cstddef>

class DxfSymbol;
class QPainter;

// The plan view draws a symbol from a picture of its drawing made at the view's scale: a
// drawing of many thousand strokes costs the painter all of them once, and then each repaint
// of each object that shows it at that size and turn one picture. A picture is made again
// only when the view's scale or the object's size or turn changes.
namespace SymbolPictures {

// Drawn as the outline of its bounds below this many pixels a side: the strokes would
// only blot a few pixels, at the cost of all of them.
constexpr double kOutlineBelowPixels = 4;
// The largest side of a picture, in device pixels: 16 MiB of picture.
constexpr double kMaxSidePixels = 2048;
// A picture's largest side times the drawing's strokes stays within this: the painter's time
// follows the pixels each stroke covers, at most about a second. A picture that would be
// larger is made smaller and drawn enlarged.
constexpr double kMaxStrokePixels = 32e6;
// The pictures kept, least recently drawn dropped first.
constexpr std::size_t kKeptBytes = std::size_t(64) << 20;

// Draws the symbol as DxfSymbol::paintScaled draws it through the painter's transform, from
// its picture at the painter's scale and turn (made when missing), or as the outline of its
// bounds when it is tiny there. The painter's state is kept.
void paint(QPainter* painter, DxfSymbol& symbol, const Vector2& scale);

// How many pictures have been made from drawings so far, each walking a whole drawing.
std::size_t made();

} // namespace SymbolPictures
