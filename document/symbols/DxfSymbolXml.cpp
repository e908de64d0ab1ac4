// The stored form of a symbol inside a design: a "DxfSymbol" element with the URL and one
// group element per kind of geometry, each record an element named after its descriptor.

#include "document/symbols/DfxDataClass.h"
#include "document/symbols/DxfSymbol.h"

#include "foundation/FieldText.h"

#include <QByteArray>


using XmlNode = rapidxml::xml_node<>;

// Null until registerRecordClasses has run, which both saveXml and the reading constructor call
// before they use them.
ClassDefinitionBase* DxfSymbol::lineDataClass = nullptr;
ClassDefinitionBase* DxfSymbol::arcDataClass = nullptr;
ClassDefinitionBase* DxfSymbol::circleDataClass = nullptr;
ClassDefinitionBase* DxfSymbol::polylineDataClass = nullptr;
ClassDefinitionBase* DxfSymbol::vertexDataClass = nullptr;
ClassDefinitionBase* DxfSymbol::ellipseDataClass = nullptr;

namespace {

// rapidxml keeps the name pointer without copying the text, so name must outlive the document.
// String literals do, and the descriptors are never deleted here.
XmlNode* appendElement(rapidxml::xml_document<>& doc, XmlNode* parent, const char* name)
{
    XmlNode* element = doc.allocate_node(rapidxml::node_element, name);
    parent->append_node(element);
    return element;
}

// One element per record, named after its descriptor unless told otherwise.
template <class Record>
void appendRecords(rapidxml::xml_document<>& doc, XmlNode* group, const std::vector<Record>& records,
                   const ClassDefinitionBase* definition, const char* elementName = nullptr)
{
    for (const Record& record : records) {
        XmlNode* element = appendElement(doc, group, elementName ? elementName : definition->name());
        writeFieldsToXml(element, doc, &record, *definition);
    }
}

// Every child of the group named `name` (a missing group reads as empty) becomes a record
// of zeros with the fields its attributes give, handed to add.
template <class Record, class Add>
void replayRecords(const XmlNode* element, const char* name, const ClassDefinitionBase* definition,
                   const Record& zero, Add add)
{
    // A size of 0 makes rapidxml measure the name itself, and true makes the match case-sensitive.
    const XmlNode* group = element->first_node(name, 0, true);
    if (!group)
        return;
    for (const XmlNode* child = group->first_node(); child; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        // Each record starts from a fresh copy of zero, so a field without a descriptor entry or
        // an attribute keeps its zero and nothing carries over from the previous record.
        Record record(zero);
        readFieldsFromXml(child, &record, *definition);
        // The child goes along with the record so that a caller can read nested elements, as the
        // polylines do for their vertices.
        add(record, child);
    }
}

// The child elements of the first element of that name below element, as replayRecords
// reads them.
template <class Visit>
void forEachRecord(const XmlNode& element, const char* name, Visit visit)
{
    const XmlNode* group = element.first_node(name, 0, true);
    for (const XmlNode* child = group ? group->first_node() : nullptr; child; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element)
            visit(*child);
    }
}

} // namespace

// Two lines, one polyline with four vertices and one arc give 2 + 4 + 3 = 9. Vertices are counted
// even beyond the polyline's stored number, which addVertex would drop on reading, so the result
// is never below the strokeCount of the symbol built from the same element.
std::size_t DxfSymbol::storedStrokeCount(const XmlNode& element)
{
    std::size_t strokes = 0;
    forEachRecord(element, "lines", [&](const XmlNode&) { ++strokes; });
    forEachRecord(element, "polys", [&](const XmlNode& polyline) {
        // Any child element counts as a vertex, whatever its name, just as the reading constructor
        // takes it. The comparison adds 1 for an element and 0 for text or a comment.
        for (const XmlNode* v = polyline.first_node(); v; v = v->next_sibling())
            strokes += v->type() == rapidxml::node_element;
    });
    for (const char* curves : {"arcs", "circles", "ellipses"})
        forEachRecord(element, curves, [&](const XmlNode&) { strokes += kStrokesPerCurve; });
    return strokes;
}

void DxfSymbol::registerRecordClasses()
{
    // lineDataClass stands for all six: they are assigned together at the end, so a non-null value
    // here means that an earlier call finished. Nothing locks this check.
    if (lineDataClass)
        return;
    // Only the fields listed for a record are stored. The others, such as z coordinates and a
    // vertex's bulge, come back as the zeros of the record that the reading constructor starts
    // from.
    auto* line = new ExternalClassDefinition("DL_LineData");
    line->addDoubleField("x1", &DL_LineData::x1);
    line->addDoubleField("y1", &DL_LineData::y1);
    line->addDoubleField("x2", &DL_LineData::x2);
    line->addDoubleField("y2", &DL_LineData::y2);

    auto* arc = new ExternalClassDefinition("DL_ArcData");
    arc->addDoubleField("cx", &DL_ArcData::cx);
    arc->addDoubleField("cy", &DL_ArcData::cy);
    arc->addDoubleField("radius", &DL_ArcData::radius);
    arc->addDoubleField("angle1", &DL_ArcData::angle1);
    arc->addDoubleField("angle2", &DL_ArcData::angle2);

    auto* circle = new ExternalClassDefinition("DL_CircleData");
    circle->addDoubleField("cx", &DL_CircleData::cx);
    circle->addDoubleField("cy", &DL_CircleData::cy);
    circle->addDoubleField("radius", &DL_CircleData::radius);

    auto* polyline = new ExternalClassDefinition("DL_PolylineData");
    polyline->addIntField("flags", &DL_PolylineData::flags);
    // Needed for reading back: addVertex compares against this number, and a polyline restored
    // with 0 would refuse all its vertices.
    polyline->addUIntField("number", &DL_PolylineData::number);

    auto* vertex = new ExternalClassDefinition("DL_VertexData");
    vertex->addDoubleField("x", &DL_VertexData::x);
    vertex->addDoubleField("y", &DL_VertexData::y);

    auto* ellipse = new ExternalClassDefinition("DL_EllipseData");
    ellipse->addDoubleField("cx", &DL_EllipseData::cx);
    ellipse->addDoubleField("cy", &DL_EllipseData::cy);
    ellipse->addDoubleField("mx", &DL_EllipseData::mx);
    ellipse->addDoubleField("my", &DL_EllipseData::my);
    ellipse->addDoubleField("ratio", &DL_EllipseData::ratio);
    ellipse->addDoubleField("angle1", &DL_EllipseData::angle1);
    ellipse->addDoubleField("angle2", &DL_EllipseData::angle2);

    lineDataClass = line;
    arcDataClass = arc;
    circleDataClass = circle;
    polylineDataClass = polyline;
    vertexDataClass = vertex;
    ellipseDataClass = ellipse;
}

XmlNode* DxfSymbol::saveXml(rapidxml::xml_document<>& doc, XmlNode* parent) const
{
    registerRecordClasses();
    XmlNode* element = appendElement(doc, parent, "DxfSymbol");
    const QByteArray url = m_symbolUrl.toUtf8();
    // The URL's bytes are copied into the document's pool because the local array ends with this
    // method. The extra byte takes in the terminating zero, by which rapidxml finds the length, as
    // no value size is passed.
    element->append_attribute(doc.allocate_attribute("symbolUrl", doc.allocate_string(url.constData(), url.size() + 1)));

    // The five groups are written even when the symbol has no geometry. Such a symbol comes back
    // with empty geometry rather than none, so isNull is then false.
    XmlNode* lines = appendElement(doc, element, "lines");
    XmlNode* arcs = appendElement(doc, element, "arcs");
    XmlNode* circles = appendElement(doc, element, "circles");
    XmlNode* polys = appendElement(doc, element, "polys");
    XmlNode* ellipses = appendElement(doc, element, "ellipses");
    if (!m_geometry)
        return element;

    const DfxDataClass& g = *m_geometry;
    appendRecords(doc, lines, g.lines, lineDataClass);
    appendRecords(doc, arcs, g.arcs, arcDataClass);
    appendRecords(doc, circles, g.circles, circleDataClass);
    for (size_t i = 0; i < g.polylines.size(); ++i) {
        XmlNode* poly = appendElement(doc, polys, polylineDataClass->name());
        writeFieldsToXml(poly, doc, &g.polylines[i], *polylineDataClass);
        // Vertices become children of their polyline's element, under "Vertex" instead of the
        // descriptor's name. Indexing by i relies on addPolyline adding to both lists at once.
        appendRecords(doc, poly, g.vertexLists[i], vertexDataClass, "Vertex");
    }
    appendRecords(doc, ellipses, g.ellipses, ellipseDataClass);
    return element;
}

// Requires a non-null element. Records go through the same add methods as a file's entities, which
// rebuilds the bounds. Counting mode stays off, so the stored vertex numbers apply, and no
// linetypes are supplied, so the dashed flags come out false.
DxfSymbol::DxfSymbol(const XmlNode* element)
    : m_geometry(std::make_shared<DfxDataClass>())
{
    registerRecordClasses();
    // Without the attribute the URL simply stays empty.
    if (const rapidxml::xml_attribute<>* url = element->first_attribute("symbolUrl", 0, true))
        m_symbolUrl = QString::fromUtf8(url->value(), static_cast<int>(url->value_size()));

    DfxDataClass& g = *m_geometry;
    replayRecords(element, "lines", lineDataClass, DL_LineData(0, 0, 0, 0, 0, 0),
                  [&](const DL_LineData& r, const XmlNode*) { g.addLine(r); });
    replayRecords(element, "arcs", arcDataClass, DL_ArcData(0, 0, 0, 0, 0, 0),
                  [&](const DL_ArcData& r, const XmlNode*) { g.addArc(r); });
    replayRecords(element, "circles", circleDataClass, DL_CircleData(0, 0, 0, 0),
                  [&](const DL_CircleData& r, const XmlNode*) { g.addCircle(r); });
    replayRecords(element, "polys", polylineDataClass, DL_PolylineData(0, 0, 0, 0, 0),
                  [&](const DL_PolylineData& r, const XmlNode* poly) {
                      // The polyline has to be added before its vertices, since addVertex appends
                      // to the newest one and reads its number. With number 4 and six child
                      // elements, the first four are kept; a missing number reads as 0 and keeps
                      // none.
                      g.addPolyline(r);
                      for (const XmlNode* v = poly->first_node(); v; v = v->next_sibling()) {
                          if (v->type() != rapidxml::node_element)
                              continue;
                          DL_VertexData vertex(0, 0, 0, 0);
                          readFieldsFromXml(v, &vertex, *vertexDataClass);
                          g.addVertex(vertex);
                      }
                  });
    // An ellipse stored without angles has both at 0, and addEllipse then takes its bounds over a
    // sweep of 0 - 0 + 360 = 360 degrees.
    replayRecords(element, "ellipses", ellipseDataClass, DL_EllipseData(0, 0, 0, 0, 0, 0, 0, 0, 0),
                  [&](const DL_EllipseData& r, const XmlNode*) { g.addEllipse(r); });
}
