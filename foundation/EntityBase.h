#pragma once

#include "foundation/ClassDefinition.h"
#include "foundation/DestroySender.h"
#include "foundation/EntityChanges.h"
#include "foundation/Signal.h"

#include <rapidxml.hpp>
#include <string>

class Vector2;

// Opens the reflection members of a concrete reflected class: its name (also its XML
// element name), its entity type id and its one class definition. The class also defines
// `static void declareFields(ClassDefinitionBase&)`, which first calls its base class's.
// Leaves the class body in a public section.
#define REFLECTED_CLASS(Class, TypeIdValue)                                                        \
public:                                                                                            \
    static constexpr int kTypeId = TypeIdValue;                                                    \
    static const char* staticClassName() { return #Class; }                                        \
    static ClassDefinitionBase& staticClassDefinition() { return ClassDefinition<Class>::instance(); } \
    const char* className() const override { return #Class; }                                      \
    int typeId() const override { return TypeIdValue; }                                            \
    ClassDefinitionBase* classDefinition() const override { return &ClassDefinition<Class>::instance(); }

// The signal of an entity's field changes (the field, the entity): each emission also tells
// entityChanges about the entity, after the slots have run.
class FieldChangedSignal : public Signal<void(ClassDefinitionBase::Field*, EntityBase*)> {
public:
    void emit(ClassDefinitionBase::Field* field, EntityBase* entity)
    {
        Signal::emit(field, entity);
        entityChanges::notify(entity);
    }
    void emitExcept(const void* object, ClassDefinitionBase::Field* field, EntityBase* entity)
    {
        Signal::emitExcept(object, field, entity);
        entityChanges::notify(entity);
    }
};

// Base of every reflected object. It must be the first base class of every entity class:
// field offsets are measured from it. Ends only through destroy().
class EntityBase : public DestroySender {
public:
    using Field = ClassDefinitionBase::Field;

    // Every write through the reflected setters, and every undo or redo of a field.
    FieldChangedSignal fieldChanged;

    EntityBase() = default;
    ~EntityBase() override = default;

    virtual const char* className() const = 0;
    virtual int typeId() const = 0;
    virtual ClassDefinitionBase* classDefinition() const = 0;
    // The sub-object implementing the interface (EntityInterfaceId), or null.
    virtual void* queryInterface(int interfaceId);
    // A new element of doc named after the class with one attribute per declared field; not
    // attached to any parent. Classes with children append them after calling this (and so
    // every entity written is listed by WrittenEntities).
    virtual rapidxml::xml_node<>* saveXml(rapidxml::xml_document<>& doc);
    // Reads the declared fields from the element's attributes; emits nothing.
    virtual void loadXml(rapidxml::xml_node<>* element);
    // Whether the entity is still the default something made it with, which a save leaves out
    // (a material a model gave) until an edit makes it the user's. A field's undo gives the
    // mark back with the field. Never, unless a class keeps such a mark.
    virtual bool isModelDefault() const { return false; }
    virtual void setModelDefault(bool) {}

    // Write a field by name and, unless silent, emit fieldChanged even if the value did not
    // change. A scalar is converted to the field's own type (int, unsigned, float, double or
    // bool; whole numbers outside an int's or unsigned's range take the nearest end of it);
    // names the class does not declare, or of another type, are ignored.
    void setScalarField(const char* name, double value, bool silent = false);
    void setVector2Field(const char* name, const Vector2& value, bool silent = false);
    void setVector3Field(const char* name, const Ogre::Vector3& value, bool silent = false);

    // A new object of the class that names the element, loaded from it; the caller owns it.
    // An element that names no registered class is logged and gives null.
    static EntityBase* createFromXml(rapidxml::xml_node<>* element);
    // The same for the first element of an XML file (path in the local 8-bit encoding);
    // null, logged, when the file is missing, empty or not well-formed.
    static EntityBase* createFromXmlFile(const std::string& path);

private:
    Field* findTypedField(const char* name, int type);
};
