/*
 * Holds the fields of one library entry, bound by name for reading and writing in declareFields,
 * and the drawing, which is not among them. saveXml therefore adds the drawing's element itself,
 * while on loading the library builds the drawing and hands it over through setSymbol.
 */
#include "document/symbols/SymbolDefine.h"

#include "document/symbols/DxfSymbol.h"

SymbolDefine::SymbolDefine() = default;

SymbolDefine::~SymbolDefine()
{
    delete m_symbol;
}

void SymbolDefine::declareFields(ClassDefinitionBase& definition)
{
    definition.addStringField("title", &SymbolDefine::m_title);
    definition.addStringField("file", &SymbolDefine::m_file);
    definition.addFloatField("iconScale", &SymbolDefine::m_iconScale);
    definition.addBoolField("isEmbed", &SymbolDefine::m_isEmbed);
    definition.addStringField("resPath3d", &SymbolDefine::m_resPath3d);
    definition.addFloatField("heightPosition", &SymbolDefine::m_heightPosition);
    definition.addStringField("unifiedMaterial", &SymbolDefine::m_unifiedMaterial);
}

rapidxml::xml_node<>* SymbolDefine::saveXml(rapidxml::xml_document<>& document)
{
    rapidxml::xml_node<>* element = EntityBase::saveXml(document);
    if (m_symbol)
        m_symbol->saveXml(document, element);
    return element;
}

void SymbolDefine::setSymbol(DxfSymbol* symbol)
{
    // Passing the drawing already held must do nothing, or it would be deleted and then kept as a
    // dangling pointer.
    if (symbol == m_symbol)
        return;
    delete m_symbol;
    m_symbol = symbol;
}
