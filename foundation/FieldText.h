#pragma once

#include "foundation/ClassDefinition.h"

#include <rapidxml.hpp>
#include <string>

// The attribute text of reflected fields. Numbers use "." whatever the locale: floats and
// doubles in fixed form with twelve decimals, vectors as their components joined by ",",
// bools as "1"/"0", colours as "r,g,b,alpha" with alpha a fraction of six decimals,
// quaternions as "w x y z", references as the target's save id or "-1".

// The text of one field of the object whose reflected part starts at base (an EntityBase
// part, or a plain record).
std::string fieldToText(const ClassDefinitionBase::Field& field, const void* base);
// Sets one field from text (size bytes, UTF-8); numbers that do not parse give 0. Numbers
// outside the field's range (ints, coordinates and sizes) and numbers that are not finite
// ("nan", "inf") leave the field as it was, with a log line. A reference only takes the
// number as its saved id; the target is found after the whole load.
void fieldFromText(const ClassDefinitionBase::Field& field, void* base, const char* text, std::size_t size);
// The same for entities: the field offsets count from the EntityBase part, which these
// overloads find for any derived pointer.
inline std::string fieldToText(const ClassDefinitionBase::Field& field, const EntityBase* object)
{
    return fieldToText(field, static_cast<const void*>(object));
}
inline void fieldFromText(const ClassDefinitionBase::Field& field, EntityBase* object, const char* text, std::size_t size)
{
    fieldFromText(field, static_cast<void*>(object), text, size);
}

// Appends one attribute per declared field, in declaration order, to element; the values are
// copied into doc's storage, the names are the definition's own.
void writeFieldsToXml(rapidxml::xml_node<>* element, rapidxml::xml_document<>& doc, const EntityBase* object,
                      const ClassDefinitionBase& definition);
void writeFieldsToXml(rapidxml::xml_node<>* element, rapidxml::xml_document<>& doc, const void* record,
                      const ClassDefinitionBase& definition);

// Sets every declared field that has an attribute of its exact name (the first one, when
// several have it); other fields keep their values, other attributes are ignored. Emits
// nothing.
void readFieldsFromXml(const rapidxml::xml_node<>* element, EntityBase* object, const ClassDefinitionBase& definition);
void readFieldsFromXml(const rapidxml::xml_node<>* element, void* record, const ClassDefinitionBase& definition);

// Fills the object's fields from the first element of an XML file, keeping the values of
// fields the file lacks. Returns false, leaving the object as it was, when the file is
// missing, empty, without an element or not well-formed.
bool loadEntityFieldsFromFile(EntityBase* object, const std::string& path);
