#pragma once

#include <QImage>
#include <QPolygonF>

class QRect;

// The share of each pixel a polygon covers, as an antialiased fill counts it. The painter's
// own rasterizer looks up a row's cells for every edge that crosses the row, so an outline
// with thousands of edges through the same rows (a fine comb seen close) costs it seconds;
// this costs each edge the pixels it passes, whatever crosses the same rows.
namespace CoverageMask {

// The polygon's coverage of the pixels of `area` (the polygon in the same pixels), as an image
// of area's size in Format_Alpha8: 255 where a pixel lies wholly inside under `rule`, 0 where
// wholly outside. Within a pixel the covered area is counted with its winding, as the painter
// does: under the even-odd rule, a pixel covered twice over half its area counts as the half
// covered once. Edges with a coordinate that is not finite are left out. With `keepTraces`, a
// pixel an edge passes through counts at least 1, however little of it the polygon covers: for a
// weighing of what an item draws, whose fill too small to round to anything still draws its
// outline there.
QImage coverage(const QPolygonF& polygon, const QRect& area, Qt::FillRule rule, bool keepTraces = false);

} // namespace CoverageMask
