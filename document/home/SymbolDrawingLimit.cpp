/*
 * Puts a drawing through two checks, the units an object showing it would cost and then the size
 * of its stored XML, and refuses it at the first one it exceeds.
 */
#include "document/home/SymbolDrawingLimit.h"

#include "document/contents/HomeObject.h"
#include "document/home/DesignFile.h"
#include "document/home/EntityHoldings.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/SymbolPictureSize.h"

#include <rapidxml.hpp>

bool designMayHoldSymbolDrawing(const DxfSymbol& drawing)
{
    // One object at the drawing's own size.
    const std::size_t strokes = drawing.strokeCount();
    const Box2d box = drawing.bounds();
    // A drawing with an empty box is weighed as 0 by 0, so the box's size is not used.
    const symbolPicture::Closest picture =
        symbolPicture::closest(box.isEmpty() ? Vector2(0, 0) : box.size(), Vector2(1, 1), strokes);
    const std::size_t units = DesignFile::entityUnits(HomeObject::staticClassName())
                              + EntityHoldings::symbolDrawingUnits(strokes)
                              + EntityHoldings::symbolPictureUnits(strokes, picture);
    // Returning here spares a drawing over the unit limit from being built as an XML tree.
    if (units > DesignFile::kMaxDesignUnits)
        return false;
    rapidxml::xml_document<> document;
    const XmlTreeSize tree = xmlTreeSize(*drawing.saveXml(document, &document));
    const XmlLimits limits = DesignFile::outlineLimits();
    // The limit itself still passes: a drawing of exactly maxElements - 1000 elements is accepted,
    // one more is refused.
    return tree.elements + kOutlineElementsBesideDrawing <= limits.maxElements
           && tree.attributes + kOutlineAttributesBesideDrawing <= limits.maxAttributes;
}
