#pragma once

#include "foundation/geometry/Vector2.h"

#include <cstddef>

class DxfSymbol;
class QColor;
class QPainter;

// The plan view draws a symbol from a picture of its drawing made at the view's scale
// (symbolPicture: its size and bounds): a drawing of many thousand strokes costs the painter
// all of them once, and then each repaint of each object that shows it at that size one
// picture. The picture is upright; an object turned its own way draws it turned, so that
// turns make no pictures. A picture is made again only when the view's scale or the object's
// size changes.
namespace SymbolPictures {

// The pictures kept, least recently drawn dropped first: as many as a design within its
// limits can ask for at once, whose pictures weigh it by their pixels at the view's closest
// (EntityHoldings::kSymbolPicturePixelsPerUnit), so that a repaint at an unchanged scale
// draws every picture it needs from those kept.
std::size_t keptBytes();

// Draws the symbol as DxfSymbol::paintScaled draws it through the painter's transform, over
// its bounds filled with `background` (transparent: nothing), from one picture of both at the
// painter's scale (made when missing): an object's fill costs no pass of its own over its
// pixels. Tiny there, the filled bounds and their outline. The painter's state is kept.
void paint(QPainter* painter, DxfSymbol& symbol, const Vector2& scale, const QColor& background);

// How many pictures have been made from drawings so far, each walking a whole drawing.
std::size_t made();
// The bytes of the pictures kept now.
std::size_t keptNow();

} // namespace SymbolPictures
