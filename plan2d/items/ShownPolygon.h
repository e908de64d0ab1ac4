#pragma once

#include <QPolygonF>

class QRectF;
class QTransform;

// A polygon of tens of thousands of corners costs the painter every edge on every scanline,
// however few pixels they fall in. What the device can show of it is far less: the outline
// on a grid of a quarter device pixel, and within one pixel column (or row) only where a run
// of corners there enters, leaves and reaches its farthest. A floor's item paints that,
// clipped to what it exposes.
namespace ShownPolygon {

// The quarter-pixel grid a reduced outline's corners lie on.
constexpr double kGrid = 0.25;

// The outline mapped through `linear` (to device pixels, without the device's offset), its
// corners on the grid, repeated corners and corners on a straight line between their
// neighbours dropped, and each run of three or more corners within one pixel column or row
// cut to its first, its two farthest and its last. What it fills, under either fill rule,
// differs from what the outline fills only within a pixel (and the grid's half step) of the
// outline. An outline that reduces to fewer than three corners fills nothing and comes back
// empty.
QPolygonF reduce(const QPolygonF& outline, const QTransform& linear);

// The polygon cut to `rect`: inside it fills the same under either fill rule, and its new
// edges run along the rect's sides.
QPolygonF clip(const QPolygonF& polygon, const QRectF& rect);

} // namespace ShownPolygon
