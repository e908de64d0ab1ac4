#pragma once

#include "foundation/ClassDefinition.h"
#include "foundation/FieldText.h"

#include <cstring>
#include <string_view>

#include <rapidxml.hpp>

// An entity's element of a design file read as its loader reads it, before anything is made.
// The element's names and values may run on past their sizes (they are not cut off by a NUL).
namespace elementFields {

using Element = rapidxml::xml_node<>;

inline bool named(const Element& element, const char* name)
{
    return element.name_size() == std::strlen(name) && std::memcmp(element.name(), name, element.name_size()) == 0;
}

// The first attribute of that name, as the loader takes it; a null view when there is none.
inline std::string_view valueOf(const Element& element, const char* attribute)
{
    for (const rapidxml::xml_attribute<>* a = element.first_attribute(); a; a = a->next_attribute()) {
        if (a->name_size() == std::strlen(attribute) && std::memcmp(a->name(), attribute, a->name_size()) == 0)
            return {a->value(), a->value_size()};
    }
    return {};
}

// A field of the element as its loader reads it: a value the field refuses, or none, leaves
// `value`, the class's default.
template <typename Value>
Value fieldAsRead(const Element& element, const ClassDefinitionBase& definition, const char* name, Value value)
{
    ClassDefinitionBase::Field field = *definition.findField(name);
    field.offset = 0;
    const std::string_view text = valueOf(element, name);
    if (text.data())
        fieldFromText(field, static_cast<void*>(&value), text.data(), text.size());
    return value;
}

} // namespace elementFields
