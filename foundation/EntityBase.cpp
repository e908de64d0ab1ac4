#include "foundation/EntityBase.h"

#include "foundation/FieldText.h"
#include "foundation/Log.h"
#include "foundation/XmlFile.h"
#include "foundation/geometry/Vector2.h"

#include <OgreVector.h>
#include <algorithm>
#include <limits>

namespace {

// The whole number nearest to value within I's range (0 for not-a-number): a plain cast of
// a double outside the range is undefined.
template <class I> I saturatingCast(double value)
{
    if (value != value)
        return 0;
    const double low = static_cast<double>(std::numeric_limits<I>::min());
    const double high = static_cast<double>(std::numeric_limits<I>::max());
    return static_cast<I>(std::clamp(value, low, high));
}

} // namespace

void* EntityBase::queryInterface(int)
{
    return nullptr;
}

rapidxml::xml_node<>* EntityBase::saveXml(rapidxml::xml_document<>& doc)
{
    rapidxml::xml_node<>* element = doc.allocate_node(rapidxml::node_element, className());
    writeFieldsToXml(element, doc, this, *classDefinition());
    WrittenEntities::note(this);
    return element;
}

void EntityBase::loadXml(rapidxml::xml_node<>* element)
{
    readFieldsFromXml(element, this, *classDefinition());
}

EntityBase::Field* EntityBase::findTypedField(const char* name, int type)
{
    Field* field = classDefinition()->findField(name);
    return field && field->type == type ? field : nullptr;
}

void EntityBase::setScalarField(const char* name, double value, bool silent)
{
    Field* field = classDefinition()->findField(name);
    if (!field)
        return;
    void* address = field->valueAddress(this);
    switch (field->type) {
    case FieldInt: *static_cast<int*>(address) = saturatingCast<int>(value); break;
    case FieldUInt: *static_cast<unsigned*>(address) = saturatingCast<unsigned>(value); break;
    case FieldFloat: *static_cast<float*>(address) = static_cast<float>(value); break;
    case FieldDouble: *static_cast<double*>(address) = value; break;
    case FieldBool: *static_cast<bool*>(address) = value != 0; break;
    default: return;
    }
    if (!silent)
        fieldChanged.emit(field, this);
}

void EntityBase::setVector2Field(const char* name, const Vector2& value, bool silent)
{
    Field* field = findTypedField(name, FieldVector2);
    if (!field)
        return;
    field->value<Vector2>(this) = value;
    if (!silent)
        fieldChanged.emit(field, this);
}

void EntityBase::setVector3Field(const char* name, const Ogre::Vector3& value, bool silent)
{
    Field* field = findTypedField(name, FieldVector3);
    if (!field)
        return;
    field->value<Ogre::Vector3>(this) = value;
    if (!silent)
        fieldChanged.emit(field, this);
}

EntityBase* EntityBase::createFromXml(rapidxml::xml_node<>* element)
{
    if (!element)
        return nullptr;
    const char* name = element->name(); // an unnamed element has the empty name
    ClassDefinitionBase* definition = ClassDefinitionBase::findClass(name);
    EntityBase* object = definition ? definition->create() : nullptr;
    if (!object) {
        writeLog("skipped the element <%s>: no class of that name", name);
        return nullptr;
    }
    object->loadXml(element);
    return object;
}

EntityBase* EntityBase::createFromXmlFile(const std::string& path)
{
    XmlDocument document;
    if (!parseXmlFile(path, document) || !document.root()) {
        writeLog("no object read from %s", path.c_str());
        return nullptr;
    }
    return createFromXml(document.root());
}
