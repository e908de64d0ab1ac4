#include "document/symbols/DxfSymbol.h"

#include "document/symbols/DfxDataClass.h"
#include "document/symbols/DxfFileCheck.h"

#include <dl_dxf.h>

#include <QFileInfo>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <limits>

namespace {

const QColor kSymbolColour(241, 241, 241, 255);

} // namespace

DxfSymbol::DxfSymbol(const QString& path)
{
    if (path.isEmpty())
        return;
    m_geometry = std::make_shared<DfxDataClass>();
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
            opened = dxf.in(localPath, m_geometry.get());
        } catch (const std::exception&) {
            // Out of memory inside dxflib: keep nothing of what it read.
            m_geometry = std::make_shared<DfxDataClass>();
        }
    }
    if (!opened)
        std::cerr << localPath << " could not be opened." << std::endl;
    return opened;
}

DxfSymbol::~DxfSymbol() = default;

Box2d DxfSymbol::bounds() const
{
    return m_geometry ? m_geometry->bounds : Box2d();
}

std::size_t DxfSymbol::strokeCount() const
{
    return m_geometry ? strokeCount(*m_geometry) : 0;
}

std::size_t DxfSymbol::strokeCount(const DfxDataClass& g)
{
    std::size_t strokes = g.lines.size();
    for (const std::vector<DL_VertexData>& vertices : g.vertexLists)
        strokes += vertices.size();
    return strokes + kStrokesPerCurve * (g.arcs.size() + g.circles.size() + g.ellipses.size());
}

// The strokes are built once: a plan draws the same symbol for many objects.
void DxfSymbol::paint(QPainter* painter) const
{
    if (!m_strokesBuilt) {
        m_strokesBuilt = true;
        if (m_geometry)
            m_strokes = SymbolStrokes::of(*m_geometry);
    }
    m_strokes.paint(painter);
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

bool DxfSymbol::paintIcon(QPainter* painter, const DfxDataClass* geometry, float size, float margin, float zoom,
                          const std::function<bool()>& goOn)
{
    painter->setPen(planPen());
    if (!geometry || geometry->bounds.isEmpty())
        return true;
    const Box2d box = geometry->bounds;
    const Vector2 extent = box.size();
    const float m = std::max(extent.x, extent.y);
    // A drawing without extent (a single point, or zero-length lines) cannot be fitted.
    if (!(m > 0))
        return true;
    const float f = (size - 2 * margin) * zoom / m;
    // The zoom comes from the entry's "iconScale", which a design file may give any value.
    if (!std::isfinite(f))
        return true;
    const float d = size * 0.5f - 0.5f;
    const Vector2 centre = box.center();
    const QTransform t = QTransform::fromTranslate(-centre.x, -centre.y) * QTransform::fromScale(f, -f)
                         * QTransform::fromTranslate(d, d - 0.5f);
    painter->setWorldTransform(t, true);
    return SymbolStrokes::of(*geometry).paint(painter, goOn);
}
