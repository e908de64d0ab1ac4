#include "document/symbols/DfxDataClass.h"
#include "document/symbols/DxfSymbol.h"

#include <dl_dxf.h>

#include <QRegularExpression>

QString DxfSymbol::blockName() const
{
    QString name = m_symbolUrl;
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    name.replace(QLatin1String(".dxf"), QLatin1String("_"), Qt::CaseInsensitive);
    // A drawing whose table names hold these characters is refused by CAD programs; a
    // control character or line break would even split the name's line and shift every
    // group code after it.
    static const QRegularExpression refused(QStringLiteral("[<>\":;?*|=,`\\p{Cc}\\p{Zl}\\p{Zp}]"));
    name.replace(refused, QStringLiteral("_"));
    return name;
}

void DxfSymbol::writeDxfEntities(DL_Dxf& dxf, DL_WriterA& writer, const DL_Attributes& attributes) const
{
    if (!m_geometry)
        return;
    const DfxDataClass& g = *m_geometry;
    const double mx = g.bounds.min.x;
    const double my = g.bounds.min.y;

    for (const DL_LineData& l : g.lines)
        dxf.writeLine(writer, DL_LineData(l.x1 - mx, l.y1 - my, l.z1, l.x2 - mx, l.y2 - my, l.z2), attributes);
    for (const DL_ArcData& a : g.arcs)
        dxf.writeArc(writer, DL_ArcData(a.cx - mx, a.cy - my, a.cz, a.radius, a.angle1, a.angle2), attributes);
    for (const DL_CircleData& c : g.circles)
        dxf.writeCircle(writer, DL_CircleData(c.cx - mx, c.cy - my, c.cz, c.radius), attributes);
    for (size_t i = 0; i < g.polylines.size(); ++i) {
        const DL_PolylineData& declared = g.polylines[i];
        static const std::vector<DL_VertexData> none;
        const std::vector<DL_VertexData>& vertices = i < g.vertexLists.size() ? g.vertexLists[i] : none;
        // The declared count may exceed what the file delivered; the entity must announce
        // exactly the vertices that follow it.
        DL_PolylineData written(int(vertices.size()), declared.m, declared.n, declared.flags, declared.elevation);
        dxf.writePolyline(writer, written, attributes);
        for (const DL_VertexData& v : vertices)
            dxf.writeVertex(writer, DL_VertexData(v.x - mx, v.y - my, v.z, v.bulge));
        dxf.writePolylineEnd(writer);
    }
    for (const DL_EllipseData& e : g.ellipses)
        dxf.writeEllipse(writer,
                         DL_EllipseData(e.cx - mx, e.cy - my, e.cz, e.mx, e.my, e.mz, e.ratio, e.angle1, e.angle2),
                         attributes);
}
