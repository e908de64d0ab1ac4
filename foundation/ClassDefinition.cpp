/*
 * Keeps one process-wide registry of class definitions, reachable by name through a hash index and
 * in registration order through a linked list. Each definition holds its fields in a vector, with
 * an index from name to position. Field values are reached as raw memory at an offset from the
 * object's EntityBase part. A class must be registered before it can be looked up, since a lookup
 * creates nothing.
 */
#include "foundation/ClassDefinition.h"

#include "foundation/EntityRef.h"
#include "foundation/HomeEntityBase.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <QColor>
#include <QString>

namespace {

// Built on first use: the order in which statics of different files start is not defined.
struct ClassRegistry {
    ClassDefinitionBase* head = nullptr;
    ClassDefinitionBase* tail = nullptr;
    std::unordered_map<std::string, ClassDefinitionBase*> byName;
};

ClassRegistry& registry()
{
    static ClassRegistry instance;
    return instance;
}

// V must be the exact member type behind the field's type code, because the cast from a raw
// address checks nothing. V's own assignment does the copy, so a QString is not copied byte by
// byte.
template <class V> void copyValue(const ClassDefinitionBase::Field& field, const EntityBase* source, EntityBase* destination)
{
    *static_cast<V*>(field.valueAddress(destination)) = *static_cast<const V*>(field.valueAddress(source));
}

} // namespace

const char* ClassDefinitionBase::Field::attribute(const char* key) const
{
    auto it = attributes.find(key);
    // The pointer leads into the stored string, so setting the same key again can invalidate it.
    return it == attributes.end() ? nullptr : it->second.c_str();
}

void ClassDefinitionBase::Field::setAttribute(const char* key, const char* value)
{
    attributes[key] = value;
}

void ClassDefinitionBase::addField(const char* name, int type, std::ptrdiff_t offset)
{
    Field field;
    field.name = name;
    field.type = type;
    field.offset = offset;
    m_fields.push_back(std::move(field));
    // The name has been moved into the vector, so it is read back from there. Declaring a, b, a
    // leaves three fields, and the index leads a to position 2.
    m_fieldIndex[m_fields.back().name] = m_fields.size() - 1;
}

ClassDefinitionBase::Field* ClassDefinitionBase::findField(const char* name)
{
    auto it = m_fieldIndex.find(name);
    // A later addField may reallocate the vector and leave this pointer dangling; the positions in
    // the index stay right.
    return it == m_fieldIndex.end() ? nullptr : &m_fields[it->second];
}

const ClassDefinitionBase::Field* ClassDefinitionBase::findField(const char* name) const
{
    return const_cast<ClassDefinitionBase*>(this)->findField(name);
}

void ClassDefinitionBase::registerClass()
{
    ClassRegistry& classes = registry();
    if (classes.tail)
        classes.tail->next = this;
    else
        classes.head = this;
    classes.tail = this;
    // A second definition under the same name takes over this entry, while the linked list keeps
    // both.
    classes.byName[m_name] = this;
}

ClassDefinitionBase* ClassDefinitionBase::firstClass()
{
    return registry().head;
}

ClassDefinitionBase* ClassDefinitionBase::findClass(const char* name)
{
    const auto& byName = registry().byName;
    auto it = byName.find(name ? name : "");
    return it == byName.end() ? nullptr : it->second;
}

void ClassDefinitionBase::listClasses(std::vector<ClassDefinitionBase*>& out)
{
    for (const auto& entry : registry().byName)
        out.push_back(entry.second);
}

void ClassDefinitionBase::copyFieldAttributes(const char* sourceClass, const char* destinationClass)
{
    ClassDefinitionBase* source = findClass(sourceClass);
    ClassDefinitionBase* destination = findClass(destinationClass);
    if (!source || !destination)
        return;
    for (const Field& field : source->m_fields) {
        // Fields the destination lacks are skipped. On a match, equal keys are overwritten and
        // keys found only in the destination stay.
        Field* target = destination->findField(field.name.c_str());
        if (!target)
            continue;
        for (const auto& attribute : field.attributes)
            target->attributes[attribute.first] = attribute.second;
    }
}

void ClassDefinitionBase::copyFields(const EntityBase* source, EntityBase* destination) const
{
    // Both objects must have the described class's layout, as the offsets are applied unchecked. A
    // type code without a case copies nothing.
    for (const Field& field : m_fields) {
        switch (field.type) {
        case FieldInt: copyValue<int>(field, source, destination); break;
        case FieldString: copyValue<QString>(field, source, destination); break;
        case FieldFloat: copyValue<float>(field, source, destination); break;
        case FieldVector2: copyValue<Vector2>(field, source, destination); break;
        case FieldBool: copyValue<bool>(field, source, destination); break;
        case FieldDouble: copyValue<double>(field, source, destination); break;
        case FieldUInt: copyValue<unsigned>(field, source, destination); break;
        case FieldColor: copyValue<QColor>(field, source, destination); break;
        case FieldVector3: copyValue<Ogre::Vector3>(field, source, destination); break;
        case FieldQuaternion: copyValue<Ogre::Quaternion>(field, source, destination); break;
        case FieldEntityRef: {
            const auto& from = *static_cast<const EntityRef*>(field.valueAddress(source));
            static_cast<EntityRef*>(field.valueAddress(destination))->set(from.get());
            break;
        }
        }
    }
}
