#pragma once

#include "foundation/EntityBase.h"

#include <rapidxml_print.hpp>

#include <iterator>
#include <string>

// Every declared field of the entity as its saved XML text: equal texts, equal fields.
inline std::string savedFields(EntityBase* entity)
{
    rapidxml::xml_document<> document;
    document.append_node(entity->saveXml(document));
    std::string text;
    rapidxml::print(std::back_inserter(text), document, rapidxml::print_no_indenting);
    return text;
}
