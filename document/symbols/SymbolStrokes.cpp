#include "document/symbols/SymbolStrokes.h"

#include "document/symbols/DfxDataClass.h"
#include "foundation/ClampedCast.h"
#include "foundation/geometry/Angles.h"
#include "foundation/geometry/Vector2.h"

#include <QPainter>
#include <QPen>
#include <QTransform>

#include <cmath>

namespace {

// Qt counts angles counter-clockwise on a y-down device, so arcs are handed over with
// mirrored angles that pass through the same points as the drawing's own; like QPainter's
// own arcs they are quantised to 1/16 degree.
void addArc(QPainterPath& path, const QRectF& rect, int start16, int sweep16)
{
    path.arcMoveTo(rect, start16 / 16.0);
    path.arcTo(rect, start16 / 16.0, sweep16 / 16.0);
}

// The path the next stroke goes into: the last one, or a new one once that holds its share.
// A segment is two elements of a path; an arc's curves take more, as they cost the painter more.
QPainterPath& pathFor(std::vector<QPainterPath>& paths)
{
    if (paths.empty() || paths.back().elementCount() >= 2 * SymbolStrokes::kStrokesPerPath)
        paths.emplace_back();
    return paths.back();
}

void addSegment(std::vector<QPainterPath>& paths, QVector<QPointF>& dots, const QPointF& from, const QPointF& to)
{
    if (from == to) {
        dots.append(from);
        return;
    }
    QPainterPath& path = pathFor(paths);
    path.moveTo(from);
    path.lineTo(to);
}

QPen styledPen(const QPen& pen, bool dashed)
{
    QPen p(pen);
    p.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
    return p;
}

} // namespace

SymbolStrokes SymbolStrokes::of(const DfxDataClass& g)
{
    SymbolStrokes strokes;
    for (size_t i = 0; i < g.lines.size(); ++i) {
        const DL_LineData& l = g.lines[i];
        addSegment(g.lineDashed[i] ? strokes.dashed : strokes.solid, strokes.dots,
                   QPointF(clampToInt(l.x1), clampToInt(l.y1)), QPointF(clampToInt(l.x2), clampToInt(l.y2)));
    }
    for (const DL_ArcData& a : g.arcs) {
        const QRectF rect(a.cx - a.radius, a.cy - a.radius, 2 * a.radius, 2 * a.radius);
        // Whole turns change no point of an arc; taken off, the angles fit the int sixteenths.
        const double angle1 = withinOneTurn(a.angle1, 360.0);
        const double angle2 = withinOneTurn(a.angle2, 360.0);
        const double sweep = angle2 > angle1 ? angle2 - angle1 : angle2 - angle1 + 360.0;
        addArc(pathFor(strokes.solid), rect, clampToInt(static_cast<float>(360.0 - angle2) * 16),
               clampToInt(static_cast<float>(sweep) * 16));
    }
    for (const DL_CircleData& c : g.circles)
        addArc(pathFor(strokes.solid), QRectF(c.cx - c.radius, c.cy - c.radius, 2 * c.radius, 2 * c.radius), 0, 5760);

    for (size_t i = 0; i < g.polylines.size(); ++i) {
        const std::vector<DL_VertexData>& v = g.vertexLists[i];
        const size_t n = v.size();
        const size_t segments = g.polylines[i].flags != 0 ? n : (n > 0 ? n - 1 : 0);
        std::vector<QPainterPath>& paths = g.polylineDashed[i] ? strokes.dashed : strokes.solid;
        for (size_t s = 0; s < segments; ++s)
            addSegment(paths, strokes.dots, QPointF(v[s].x, v[s].y), QPointF(v[(s + 1) % n].x, v[(s + 1) % n].y));
    }

    for (const DL_EllipseData& e : g.ellipses) {
        const Vector2 major(static_cast<float>(e.mx), static_cast<float>(e.my));
        const float a = major.length();
        const float b = a * static_cast<float>(e.ratio);
        const float e1 = radToDeg(static_cast<float>(withinOneTurn(e.angle1, 2 * M_PI)));
        const float e2 = radToDeg(static_cast<float>(withinOneTurn(e.angle2, 2 * M_PI)));
        const float start = 360.0f - e2;
        const float sweep = e2 > e1 ? e2 - e1 : e2 - e1 + 360.0f;
        QPainterPath arc;
        addArc(arc, QRectF(-a, -b, 2 * a, 2 * b), clampToInt(start * 16), clampToInt(sweep * 16));
        QTransform place;
        place.translate(e.cx, e.cy);
        place.rotate(major.angle());
        pathFor(strokes.solid).addPath(place.map(arc));
    }
    return strokes;
}

bool SymbolStrokes::paint(QPainter* painter, const std::function<bool()>& goOn) const
{
    // A drawing is its strokes, never the areas they close; and filling a path of many
    // thousand crossing strokes costs the painter tens of times stroking it.
    const QBrush brush = painter->brush();
    painter->setBrush(Qt::NoBrush);
    const QPen pen = painter->pen();
    bool whole = true;
    const auto draw = [&](const std::vector<QPainterPath>& paths, bool dashes) {
        painter->setPen(styledPen(pen, dashes));
        for (const QPainterPath& path : paths) {
            whole = whole && (!goOn || goOn());
            if (!whole)
                return;
            painter->drawPath(path);
        }
    };
    draw(dashed, true);
    draw(solid, false);
    if (whole && !dots.isEmpty())
        painter->drawPoints(dots.constData(), dots.size());
    painter->setPen(pen);
    painter->setBrush(brush);
    return whole;
}
