#pragma once

#include "foundation/EntityBase.h"

#include <QString>
#include <iterator>
#include <rapidxml.hpp>
// The printer has an unused parameter that -Wextra reports.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <rapidxml_print.hpp>
#pragma GCC diagnostic pop
#include <string>

// The element as one line of XML text.
inline std::string printElement(const rapidxml::xml_node<>* element)
{
    std::string text;
    rapidxml::print(std::back_inserter(text), *element, rapidxml::print_no_indenting);
    return text;
}

// Parses text into document (kept alive by the caller's buffer) and returns its first element.
inline rapidxml::xml_node<>* parseElement(rapidxml::xml_document<>& document, std::string& text)
{
    document.parse<0>(text.data());
    return document.first_node();
}

// A new object of class T that has read its element from text.
template <class T> T* loadedFromText(std::string text)
{
    rapidxml::xml_document<> document;
    auto* object = new T;
    object->loadXml(parseElement(document, text));
    return object;
}

// Writes a string field the way an editing panel does: the value, then the notification.
inline void editStringField(EntityBase& object, const char* name, const QString& value)
{
    EntityBase::Field* field = object.classDefinition()->findField(name);
    field->value<QString>(&object) = value;
    object.fieldChanged.emit(field, &object);
}

// Counts fieldChanged emissions and remembers whether a null field came.
struct FieldChangeRecorder {
    int count = 0;
    int nullCount = 0;
    std::string lastName;
    void onChanged(EntityBase::Field* field, EntityBase*)
    {
        ++count;
        if (!field)
            ++nullCount;
        lastName = field ? field->name : std::string();
    }
};
