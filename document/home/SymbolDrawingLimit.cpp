#include "document/home/SymbolDrawingLimit.h"

#include "document/contents/HomeObject.h"
#include "document/home/DesignFile.h"
#include "document/home/EntityHoldings.h"
#include "document/symbols/DxfSymbol.h"

#include <rapidxml.hpp>

bool designMayHoldSymbolDrawing(const DxfSymbol& drawing)
{
    const std::size_t strokes = drawing.strokeCount();
    const std::size_t units = DesignFile::entityUnits(HomeObject::staticClassName())
                              + EntityHoldings::symbolDrawingUnits(strokes) + EntityHoldings::symbolPictureUnits(strokes);
    if (units > DesignFile::kMaxDesignUnits)
        return false;
    rapidxml::xml_document<> document;
    const XmlTreeSize tree = xmlTreeSize(*drawing.saveXml(document, &document));
    const XmlLimits limits = DesignFile::outlineLimits();
    return tree.elements + kOutlineElementsBesideDrawing <= limits.maxElements
           && tree.attributes + kOutlineAttributesBesideDrawing <= limits.maxAttributes;
}
