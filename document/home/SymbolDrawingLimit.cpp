#include "document/home/SymbolDrawingLimit.h"

#include "document/contents/HomeObject.h"
#include "document/home/DesignFile.h"
#include "document/home/EntityHoldings.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/SymbolPictureSize.h"

#include <rapidxml.hpp>

namespace {

struct Shape {
    std::size_t elements = 0;
    std::size_t attributes = 0;
};

void measure(const rapidxml::xml_node<>& element, Shape& shape)
{
    ++shape.elements;
    for (const rapidxml::xml_attribute<>* a = element.first_attribute(); a; a = a->next_attribute())
        ++shape.attributes;
    for (const rapidxml::xml_node<>* child = element.first_node(); child; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element)
            measure(*child, shape);
    }
}

} // namespace

bool designMayHoldSymbolDrawing(const DxfSymbol& drawing)
{
    // One object at the drawing's own size.
    const std::size_t strokes = drawing.strokeCount();
    const Box2d box = drawing.bounds();
    const double pixels = symbolPicture::closestPixels(box.isEmpty() ? Vector2(0, 0) : box.size(), Vector2(1, 1), strokes);
    const std::size_t units = DesignFile::entityUnits(HomeObject::staticClassName())
                              + EntityHoldings::symbolDrawingUnits(strokes)
                              + EntityHoldings::symbolPictureUnits(strokes, pixels);
    if (units > DesignFile::kMaxDesignUnits)
        return false;
    rapidxml::xml_document<> document;
    Shape shape;
    measure(*drawing.saveXml(document, &document), shape);
    const XmlLimits limits = DesignFile::outlineLimits();
    return shape.elements + kOutlineElementsBesideDrawing <= limits.maxElements
           && shape.attributes + kOutlineAttributesBesideDrawing <= limits.maxAttributes;
}
