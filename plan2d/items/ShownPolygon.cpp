#include "plan2d/items/ShownPolygon.h"

#include <QRectF>
#include <QTransform>

#include <cmath>
#include <vector>

namespace {

// Within this, a double's whole part fits a long long and its fraction is exact.
constexpr double kWholeBelow = 4503599627370496.0; // 2^52

// std::floor and std::round, inline: an outline of tens of thousands of corners is reduced at
// every zoom, and the library's calls were a fifth of it.
double floorOf(double v)
{
    if (!(std::abs(v) < kWholeBelow))
        return std::floor(v);
    const double whole = double(static_cast<long long>(v));
    return whole > v ? whole - 1 : whole;
}

double roundOf(double v)
{
    if (!(std::abs(v) < kWholeBelow))
        return std::round(v);
    const double whole = double(static_cast<long long>(v));
    const double fraction = v - whole;
    return fraction >= 0.5 ? whole + 1 : fraction <= -0.5 ? whole - 1 : whole;
}

// Exact on the grid: its coordinates are quarters, whose products a double holds whole.
bool onOneLine(const QPointF& a, const QPointF& b, const QPointF& c)
{
    return (b.x() - a.x()) * (c.y() - b.y()) == (b.y() - a.y()) * (c.x() - b.x());
}

// Appends a corner: a repeat is dropped, and so is each corner before it that lies on the
// line through its neighbours; that covers a spike out and back along one line, which
// encloses nothing.
void append(std::vector<QPointF>& out, const QPointF& corner)
{
    for (;;) {
        if (!out.empty() && out.back() == corner)
            return;
        if (out.size() < 2 || !onOneLine(out[out.size() - 2], out.back(), corner))
            break;
        out.pop_back();
    }
    out.push_back(corner);
}

double along(const QPointF& p, bool vertical)
{
    return vertical ? p.y() : p.x();
}

// A run of corners within one pixel column (vertical) or row, cut to its first, its two
// farthest and its last. Of the two farthest, the one the run reaches first is taken where
// it is first reached and the other where it is last left, so that the cut run spans what
// the run did: a comb of teeth finer than the pixel keeps its share of the pixel filled.
void appendRun(std::vector<QPointF>& out, const std::vector<QPointF>& corners, std::size_t begin, std::size_t end,
               bool vertical)
{
    std::size_t firstLow = begin, lastLow = begin, firstHigh = begin, lastHigh = begin;
    for (std::size_t i = begin + 1; i < end; ++i) {
        const double at = along(corners[i], vertical);
        if (at < along(corners[firstLow], vertical))
            firstLow = lastLow = i;
        else if (at == along(corners[firstLow], vertical))
            lastLow = i;
        if (at > along(corners[firstHigh], vertical))
            firstHigh = lastHigh = i;
        else if (at == along(corners[firstHigh], vertical))
            lastHigh = i;
    }
    const bool lowFirst = firstLow < firstHigh;
    append(out, corners[begin]);
    append(out, corners[lowFirst ? firstLow : firstHigh]);
    append(out, corners[lowFirst ? lastHigh : lastLow]);
    append(out, corners[end - 1]);
}

// How many corners from `begin` on share its pixel column (vertical) or row.
std::size_t runEnd(const std::vector<QPointF>& corners, std::size_t begin, bool vertical)
{
    const double cell = floorOf(vertical ? corners[begin].x() : corners[begin].y());
    std::size_t end = begin + 1;
    while (end < corners.size() && floorOf(vertical ? corners[end].x() : corners[end].y()) == cell)
        ++end;
    return end;
}

template<typename Inside, typename Cross>
QPolygonF clipBy(const QPolygonF& polygon, Inside inside, Cross cross)
{
    QPolygonF out;
    if (polygon.isEmpty())
        return out;
    out.reserve(polygon.size());
    QPointF previous = polygon.back();
    for (const QPointF& corner : polygon) {
        if (inside(corner)) {
            if (!inside(previous))
                out << cross(previous, corner);
            out << corner;
        } else if (inside(previous)) {
            out << cross(previous, corner);
        }
        previous = corner;
    }
    return out;
}

QPointF crossX(const QPointF& a, const QPointF& b, double x)
{
    return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
}

QPointF crossY(const QPointF& a, const QPointF& b, double y)
{
    return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
}

} // namespace

QPolygonF ShownPolygon::reduce(const QPolygonF& outline, const QTransform& linear)
{
    std::vector<QPointF> snapped;
    snapped.reserve(std::size_t(outline.size()));
    // An affine map by hand: QTransform::map is a call a corner.
    const bool affine = linear.type() <= QTransform::TxShear;
    const double m11 = linear.m11(), m12 = linear.m12(), m21 = linear.m21(), m22 = linear.m22();
    const double dx = linear.dx(), dy = linear.dy();
    for (const QPointF& corner : outline) {
        const QPointF at = affine ? QPointF(m11 * corner.x() + m21 * corner.y() + dx, m12 * corner.x() + m22 * corner.y() + dy)
                                  : linear.map(corner);
        const QPointF onGrid(roundOf(at.x() / kGrid) * kGrid, roundOf(at.y() / kGrid) * kGrid);
        if (snapped.empty() || snapped.back() != onGrid)
            snapped.push_back(onGrid);
    }

    std::vector<QPointF> kept;
    kept.reserve(snapped.size());
    for (std::size_t i = 0; i < snapped.size();) {
        std::size_t end = runEnd(snapped, i, true);
        bool vertical = true;
        if (end - i < 3) {
            end = runEnd(snapped, i, false);
            vertical = false;
        }
        if (end - i < 3) {
            append(kept, snapped[i]);
            ++i;
            continue;
        }
        appendRun(kept, snapped, i, end, vertical);
        i = end;
    }

    // Where the outline closes, the last corners and the first may still be repeats or lie on
    // one line.
    std::size_t begin = 0;
    std::size_t end = kept.size();
    while (end - begin >= 3) {
        if (kept[end - 1] == kept[begin] || onOneLine(kept[end - 2], kept[end - 1], kept[begin]))
            --end;
        else if (onOneLine(kept[end - 1], kept[begin], kept[begin + 1]))
            ++begin;
        else
            break;
    }
    if (end - begin < 3)
        return QPolygonF();
    return QPolygonF(QVector<QPointF>(kept.begin() + std::ptrdiff_t(begin), kept.begin() + std::ptrdiff_t(end)));
}

QPolygonF ShownPolygon::clip(const QPolygonF& polygon, const QRectF& rect)
{
    const double left = rect.left(), right = rect.right(), top = rect.top(), bottom = rect.bottom();
    QPolygonF cut = clipBy(
        polygon, [&](const QPointF& p) { return p.x() >= left; },
        [&](const QPointF& a, const QPointF& b) { return crossX(a, b, left); });
    cut = clipBy(
        cut, [&](const QPointF& p) { return p.x() <= right; },
        [&](const QPointF& a, const QPointF& b) { return crossX(a, b, right); });
    cut = clipBy(
        cut, [&](const QPointF& p) { return p.y() >= top; },
        [&](const QPointF& a, const QPointF& b) { return crossY(a, b, top); });
    cut = clipBy(
        cut, [&](const QPointF& p) { return p.y() <= bottom; },
        [&](const QPointF& a, const QPointF& b) { return crossY(a, b, bottom); });
    return cut.size() < 3 ? QPolygonF() : cut;
}
