#pragma once

#include <OgrePrerequisites.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

class EntityBase;
class EntityRef;
class QColor;
class QString;
class Vector2;

// Type codes of reflected fields; the numbers are part of the saved data.
enum FieldType {
    FieldInt = 0,        // int
    FieldString = 1,     // QString
    FieldFloat = 2,      // float
    FieldVector2 = 3,    // Vector2
    FieldBool = 4,       // bool
    FieldDouble = 5,     // double
    FieldUInt = 6,       // unsigned int
    FieldColor = 7,      // QColor
    FieldVector3 = 8,    // Ogre::Vector3
    FieldQuaternion = 9, // Ogre::Quaternion
    FieldEntityRef = 10, // EntityRef
};

// Describes one reflected class: its name (also its XML element name) and its typed fields
// in declaration order, inherited fields first.
class ClassDefinitionBase {
public:
    struct Field {
        std::string name;
        int type = FieldInt;
        // Byte position of the member, measured from the object's EntityBase part (from the
        // record's start for plain records).
        std::ptrdiff_t offset = 0;
        std::map<std::string, std::string> attributes;
        // The values an int field may take when read from text; others leave it as it was.
        int minValue = std::numeric_limits<int>::min();
        int maxValue = std::numeric_limits<int>::max();
        // The largest magnitude a float, a double or a vector's component may have when read
        // from text; a larger value leaves the field as it was.
        double maxMagnitude = std::numeric_limits<double>::infinity();

        void* valueAddress(EntityBase* object) const { return reinterpret_cast<char*>(object) + offset; }
        const void* valueAddress(const EntityBase* object) const
        {
            return reinterpret_cast<const char*>(object) + offset;
        }
        void* valueAddress(void* record) const { return static_cast<char*>(record) + offset; }
        const void* valueAddress(const void* record) const { return static_cast<const char*>(record) + offset; }

        // The member itself; V must be the member type of the field's type code.
        template <class V, class Object> V& value(Object* object) const
        {
            return *static_cast<V*>(valueAddress(object));
        }

        // The value under key, or null when the key was never set.
        const char* attribute(const char* key) const;
        void setAttribute(const char* key, const char* value);
    };

    ClassDefinitionBase() = default;
    ClassDefinitionBase(const ClassDefinitionBase&) = delete;
    ClassDefinitionBase& operator=(const ClassDefinitionBase&) = delete;
    virtual ~ClassDefinitionBase() = default;

    // A new object of the described class, owned by the caller; null for plain records.
    virtual EntityBase* create() const = 0;

    const char* name() const { return m_name.c_str(); }
    const std::vector<Field>& fields() const { return m_fields; }
    std::vector<Field>& fields() { return m_fields; }
    // The field declared under name (exact, case-sensitive; the last declaration wins), or null.
    Field* findField(const char* name);
    const Field* findField(const char* name) const;

    // The registered class of that name, or null (plain-record definitions are never found).
    static ClassDefinitionBase* findClass(const char* name);
    // Appends every registered class; the order is not meaningful.
    static void listClasses(std::vector<ClassDefinitionBase*>& out);
    // Copies every field attribute of the source class onto the same-named fields of the
    // destination class; does nothing when either class is unknown.
    static void copyFieldAttributes(const char* sourceClass, const char* destinationClass);

    // Copies every declared field value from source to destination (no signal). A reference
    // takes the source's current target through EntityRef::set.
    void copyFields(const EntityBase* source, EntityBase* destination) const;

    // Field declarations, one per type code. The member pointer fixes both the offset and,
    // at compile time, that the member has the type the code stands for.
    template <class T> void addIntField(const char* name, int T::*member) { add(name, FieldInt, member); }
    // An int that selects one of a few kinds or parts: a file's value outside [min, max] is
    // not taken (it would index or branch beyond what the code knows).
    template <class T> void addIntField(const char* name, int T::*member, int min, int max)
    {
        add(name, FieldInt, member);
        m_fields.back().minValue = min;
        m_fields.back().maxValue = max;
    }
    template <class T> void addStringField(const char* name, QString T::*member) { add(name, FieldString, member); }
    template <class T> void addFloatField(const char* name, float T::*member) { add(name, FieldFloat, member); }
    template <class T> void addVector2Field(const char* name, Vector2 T::*member) { add(name, FieldVector2, member); }
    // A coordinate or a size: a file's value beyond +-maxMagnitude is not taken (it is damage,
    // and what is computed from it would overflow).
    template <class T> void addFloatField(const char* name, float T::*member, float maxMagnitude)
    {
        add(name, FieldFloat, member);
        m_fields.back().maxMagnitude = maxMagnitude;
    }
    template <class T> void addVector2Field(const char* name, Vector2 T::*member, float maxMagnitude)
    {
        add(name, FieldVector2, member);
        m_fields.back().maxMagnitude = maxMagnitude;
    }
    template <class T> void addBoolField(const char* name, bool T::*member) { add(name, FieldBool, member); }
    template <class T> void addDoubleField(const char* name, double T::*member) { add(name, FieldDouble, member); }
    template <class T> void addUIntField(const char* name, unsigned T::*member) { add(name, FieldUInt, member); }
    template <class T> void addColorField(const char* name, QColor T::*member) { add(name, FieldColor, member); }
    template <class T> void addVector3Field(const char* name, Ogre::Vector3 T::*member)
    {
        add(name, FieldVector3, member);
    }
    template <class T> void addVector3Field(const char* name, Ogre::Vector3 T::*member, float maxMagnitude)
    {
        add(name, FieldVector3, member);
        m_fields.back().maxMagnitude = maxMagnitude;
    }
    template <class T> void addQuaternionField(const char* name, Ogre::Quaternion T::*member)
    {
        add(name, FieldQuaternion, member);
    }
    template <class T> void addEntityRefField(const char* name, EntityRef T::*member)
    {
        add(name, FieldEntityRef, member);
    }

    // Declares a field at a known byte position.
    void addField(const char* name, int type, std::ptrdiff_t offset);

protected:
    void setName(const char* name) { m_name = name; }
    // Appends this definition to the global class list and enters it in the name index.
    void registerClass();

private:
    template <class T, class M> void add(const char* name, int type, M T::*member)
    {
        addField(name, type, memberOffset(member));
    }

    // Offset of a data member from the EntityBase part of T (from T's start for records).
    // Read from the member pointer itself (the Itanium C++ ABI stores it as the offset), so no
    // object of T has to exist.
    template <class T, class M> static std::ptrdiff_t memberOffset(M T::*member)
    {
        static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "data member pointers hold an offset");
        std::ptrdiff_t offset;
        std::memcpy(&offset, &member, sizeof(offset));
        if constexpr (std::is_base_of_v<EntityBase, T>) {
            // Upcasting a made-up address only adds the fixed base offset; nothing is read.
            constexpr std::uintptr_t probe = 0x10000;
            auto* object = reinterpret_cast<T*>(probe);
            offset -= reinterpret_cast<std::uintptr_t>(static_cast<EntityBase*>(object)) - probe;
        }
        return offset;
    }

    std::string m_name;
    std::vector<Field> m_fields;
    std::unordered_map<std::string, std::size_t> m_fieldIndex;

public:
    // Next definition in the global class list, in registration order.
    ClassDefinitionBase* next = nullptr;
    static ClassDefinitionBase* firstClass();
};

// The one definition of reflected class T. T provides staticClassName() and a static
// declareFields(ClassDefinitionBase&) that first calls its base class's. The definition is
// built and registered on first use; registerXxxClasses() functions call instance() for every
// class at start so that creation by name works before any object exists.
template <class T> class ClassDefinition : public ClassDefinitionBase {
public:
    static ClassDefinition& instance()
    {
        static ClassDefinition definition;
        return definition;
    }

    EntityBase* create() const override { return new T; }

private:
    ClassDefinition()
    {
        setName(T::staticClassName());
        T::declareFields(*this);
        registerClass();
    }
};

// The definition of a plain record (not an entity): kept by its user, never registered, so
// findClass does not see it and it creates nothing.
class ExternalClassDefinition : public ClassDefinitionBase {
public:
    explicit ExternalClassDefinition(const char* name) { setName(name); }
    EntityBase* create() const override { return nullptr; }
};
