#pragma once

#include "document/symbols/SymbolStrokes.h"
#include "foundation/WeakRef.h"
#include "foundation/geometry/Box2d.h"

#include <QString>
#include <rapidxml.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class ClassDefinitionBase;
class DfxDataClass;
class DL_Attributes;
class DL_Dxf;
class DL_WriterA;
class QPainter;
class QPen;
class QTransform;

// A plan symbol: a small drawing in millimetres, read from a DXF file or from the XML a
// design stores it in, known to the symbol library by its URL. The plan draws it scaled
// into an object's footprint, the symbol browser into a square icon.
class DxfSymbol : public WeakRefBase
{
public:
    // Reads the DXF file at path. An empty path gives a symbol without geometry (isNull);
    // a file that cannot be opened is reported on standard error and gives empty geometry.
    explicit DxfSymbol(const QString& path);
    // Rebuilds a symbol from its "DxfSymbol" element.
    explicit DxfSymbol(const rapidxml::xml_node<>* element);
    ~DxfSymbol() override;

    DxfSymbol(const DxfSymbol&) = delete;
    DxfSymbol& operator=(const DxfSymbol&) = delete;

    QString symbolUrl() const { return m_symbolUrl; }
    void setSymbolUrl(const QString& url) { m_symbolUrl = url; }

    // True for a symbol without geometry.
    bool isNull() const { return m_geometry == nullptr; }
    // Whether the file the symbol was read from could be opened and parsed.
    bool isReadable() const { return m_readable; }
    const DfxDataClass* geometry() const { return m_geometry.get(); }
    // The same, for whoever draws the symbol on another thread while it may end meanwhile:
    // the geometry never changes once read.
    std::shared_ptr<const DfxDataClass> sharedGeometry() const { return m_geometry; }

    // The box of the geometry in drawing units; the empty box when there is nothing.
    Box2d bounds() const;

    // What drawing the geometry costs a painter, in strokes: a line or a polyline's segment
    // is one, an arc, a circle or an ellipse, made of curves the painter cuts into many
    // segments, kStrokesPerCurve. The cost of a symbol shown in the plan follows it.
    static constexpr std::size_t kStrokesPerCurve = 3;
    std::size_t strokeCount() const;
    static std::size_t strokeCount(const DfxDataClass& geometry);
    // The strokes of the geometry a "DxfSymbol" element holds, counted as the element is
    // read back (every record of each group, every vertex of a polyline), before anything
    // is made.
    static std::size_t storedStrokeCount(const rapidxml::xml_node<>& element);

    // Draws the geometry's strokes at its stored coordinates with the painter's pen colour.
    // They are never filled, whatever the painter's brush.
    void paint(QPainter* painter) const;
    // Draws the symbol centred on the painter's origin at 0.07 plan scene units per drawing
    // unit times scale, with the pen the plan draws symbols with. The painter's transform is
    // left changed.
    void paintScaled(QPainter* painter, const Vector2& scale) const;
    // The transform paintScaled draws through, and its pen.
    QTransform scaledTransform(const Vector2& scale) const;
    static QPen planPen();
    // Draws the geometry upright and centred in a size x size icon, fitted inside the margin
    // and then zoomed, with the plan's pen; the painter's transform is left changed. None, or
    // a drawing without extent, draws nothing. With `goOn`, asked before each path of strokes:
    // false stops the drawing there, and paintIcon returns false. Reading the geometry alone,
    // it draws on any thread.
    static bool paintIcon(QPainter* painter, const DfxDataClass* geometry, float size, float margin, float zoom,
                          const std::function<bool()>& goOn = {});

    // The name of the symbol's block in an exported drawing: the URL with path separators,
    // ".dxf", control characters, line breaks and every character CAD programs refuse in a
    // table name made "_".
    QString blockName() const;
    // Writes the geometry into the block being written, moved so that the lower-left corner
    // of the bounds is the block's origin.
    void writeDxfEntities(DL_Dxf& dxf, DL_WriterA& writer, const DL_Attributes& attributes) const;

    // Appends the symbol's "DxfSymbol" element (URL and geometry) to parent and returns it.
    rapidxml::xml_node<>* saveXml(rapidxml::xml_document<>& document, rapidxml::xml_node<>* parent) const;

    // The descriptors of the stored geometry records, made once, at the latest when the
    // first symbol is stored or read.
    static void registerRecordClasses();

    static ClassDefinitionBase* lineDataClass;
    static ClassDefinitionBase* arcDataClass;
    static ClassDefinitionBase* circleDataClass;
    static ClassDefinitionBase* polylineDataClass;
    static ClassDefinitionBase* vertexDataClass;
    static ClassDefinitionBase* ellipseDataClass;

private:
    // Reads the DXF file into the geometry and reports a failure on standard error; false
    // when it is no plain file, cannot be opened or is damaged.
    bool readFile(const std::string& localPath, bool isFile);

    QString m_symbolUrl;
    std::shared_ptr<DfxDataClass> m_geometry;
    bool m_readable = true;
    // The geometry's strokes, made at the first paint.
    mutable SymbolStrokes m_strokes;
    mutable bool m_strokesBuilt = false;
};
