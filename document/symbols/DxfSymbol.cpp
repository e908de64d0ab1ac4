#include "document/symbols/DxfSymbol.h"

#include "document/symbols/DfxDataClass.h"
#include "document/symbols/DxfFileCheck.h"
#include "foundation/ClampedCast.h"
#include "foundation/geometry/Angles.h"

#include <dl_dxf.h>

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <limits>

namespace {

const QColor kSymbolColour(241, 241, 241, 255);

QPen styledPen(const QPen& pen, bool dashed)
{
    QPen p(pen);
    p.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
    return p;
}

} // namespace

DxfSymbol::DxfSymbol(const QString& path)
{
    if (path.isEmpty())
        return;
    m_geometry = new DfxDataClass;
    m_geometry->setCountVerticesRead(true);
    m_readable = readFile(path.toLocal8Bit().toStdString(), QFileInfo(path).isFile());
    m_geometry->setCountVerticesRead(false);
}

bool DxfSymbol::readFile(const std::string& localPath, bool isFile)
{
    // dxflib stops only at the end of the file, so a folder (where reading fails at once and
    // no end is ever seen) would keep it looping: only plain files are read.
    if (isFile && !dxfFileIsSafeToRead(localPath)) {
        std::cerr << localPath << " is damaged and was not read." << std::endl;
        return false;
    }
    bool opened = false;
    if (isFile) {
        try {
            DL_Dxf dxf;
            opened = dxf.in(localPath, m_geometry);
        } catch (const std::exception&) {
            // Out of memory inside dxflib: keep nothing of what it read.
            delete m_geometry;
            m_geometry = new DfxDataClass;
        }
    }
    if (!opened)
        std::cerr << localPath << " could not be opened." << std::endl;
    return opened;
}

DxfSymbol::~DxfSymbol()
{
    delete m_geometry;
}

Box2d DxfSymbol::bounds() const
{
    return m_geometry ? m_geometry->bounds : Box2d();
}

// Qt counts angles counter-clockwise on a y-down device, so arcs are handed over with
// mirrored angles that pass through the same points as the drawing's own; like QPainter's
// own arcs they are quantised to 1/16 degree.
static void addArc(QPainterPath& path, const QRectF& rect, int start16, int sweep16)
{
    path.arcMoveTo(rect, start16 / 16.0);
    path.arcTo(rect, start16 / 16.0, sweep16 / 16.0);
}

static void addSegment(QPainterPath& path, QVector<QPointF>& dots, const QPointF& from, const QPointF& to)
{
    if (from == to) {
        dots.append(from);
        return;
    }
    path.moveTo(from);
    path.lineTo(to);
}

void DxfSymbol::buildStrokes() const
{
    m_strokesBuilt = true;
    if (!m_geometry)
        return;
    const DfxDataClass& g = *m_geometry;
    QPainterPath& solid = m_strokes[0];

    for (size_t i = 0; i < g.lines.size(); ++i) {
        const DL_LineData& l = g.lines[i];
        addSegment(m_strokes[g.lineDashed[i] ? 1 : 0], m_dots, QPointF(clampToInt(l.x1), clampToInt(l.y1)),
                   QPointF(clampToInt(l.x2), clampToInt(l.y2)));
    }
    for (const DL_ArcData& a : g.arcs) {
        const QRectF rect(a.cx - a.radius, a.cy - a.radius, 2 * a.radius, 2 * a.radius);
        // Whole turns change no point of an arc; taken off, the angles fit the int sixteenths.
        const double angle1 = withinOneTurn(a.angle1, 360.0);
        const double angle2 = withinOneTurn(a.angle2, 360.0);
        const double sweep = angle2 > angle1 ? angle2 - angle1 : angle2 - angle1 + 360.0;
        addArc(solid, rect, clampToInt(static_cast<float>(360.0 - angle2) * 16),
               clampToInt(static_cast<float>(sweep) * 16));
    }
    for (const DL_CircleData& c : g.circles)
        addArc(solid, QRectF(c.cx - c.radius, c.cy - c.radius, 2 * c.radius, 2 * c.radius), 0, 5760);

    for (size_t i = 0; i < g.polylines.size(); ++i) {
        const std::vector<DL_VertexData>& v = g.vertexLists[i];
        const size_t n = v.size();
        const size_t segments = g.polylines[i].flags != 0 ? n : (n > 0 ? n - 1 : 0);
        QPainterPath& path = m_strokes[g.polylineDashed[i] ? 1 : 0];
        for (size_t s = 0; s < segments; ++s)
            addSegment(path, m_dots, QPointF(v[s].x, v[s].y), QPointF(v[(s + 1) % n].x, v[(s + 1) % n].y));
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
        solid.addPath(place.map(arc));
    }
}

std::size_t DxfSymbol::strokeCount() const
{
    if (!m_geometry)
        return 0;
    const DfxDataClass& g = *m_geometry;
    std::size_t strokes = g.lines.size();
    for (const std::vector<DL_VertexData>& vertices : g.vertexLists)
        strokes += vertices.size();
    return strokes + kStrokesPerCurve * (g.arcs.size() + g.circles.size() + g.ellipses.size());
}

// The strokes are built into two paths (solid and dashed) once: a plan draws the same symbol
// for many objects, and one path costs the painter far less than a call per record.
void DxfSymbol::paint(QPainter* painter) const
{
    if (!m_strokesBuilt)
        buildStrokes();
    // A drawing is its strokes, never the areas they close; and filling a path of many
    // thousand crossing strokes costs the painter tens of times stroking it.
    const QBrush brush = painter->brush();
    painter->setBrush(Qt::NoBrush);
    const QPen pen = painter->pen();
    if (!m_strokes[1].isEmpty()) {
        painter->setPen(styledPen(pen, true));
        painter->drawPath(m_strokes[1]);
    }
    painter->setPen(styledPen(pen, false));
    painter->drawPath(m_strokes[0]);
    if (!m_dots.isEmpty())
        painter->drawPoints(m_dots.constData(), m_dots.size());
    painter->setPen(pen);
    painter->setBrush(brush);
}

QPen DxfSymbol::planPen()
{
    return QPen(kSymbolColour, 0);
}

QTransform DxfSymbol::scaledTransform(const Vector2& scale) const
{
    const Box2d box = bounds();
    const Vector2 centre = box.min + box.size() * 0.5f;
    return QTransform::fromTranslate(-centre.x, -centre.y)
           * QTransform::fromScale(static_cast<float>(scale.x * 0.001 * 70), static_cast<float>(scale.y * 0.07));
}

void DxfSymbol::paintScaled(QPainter* painter, const Vector2& scale) const
{
    painter->setPen(planPen());
    painter->setWorldTransform(scaledTransform(scale), true);
    paint(painter);
}

void DxfSymbol::paintIcon(QPainter* painter, float size, float margin, float zoom) const
{
    painter->setPen(QPen(kSymbolColour, 0));
    const Box2d box = bounds();
    if (box.isEmpty())
        return;
    const Vector2 extent = box.size();
    const float m = std::max(extent.x, extent.y);
    // A drawing without extent (a single point, or zero-length lines) cannot be fitted.
    if (!(m > 0))
        return;
    const float f = (size - 2 * margin) * zoom / m;
    // The zoom comes from the entry's "iconScale", which a design file may give any value.
    if (!std::isfinite(f))
        return;
    const float d = size * 0.5f - 0.5f;
    const Vector2 centre = box.center();
    const QTransform t = QTransform::fromTranslate(-centre.x, -centre.y) * QTransform::fromScale(f, -f)
                         * QTransform::fromTranslate(d, d - 0.5f);
    painter->setWorldTransform(t, true);
    paint(painter);
}
