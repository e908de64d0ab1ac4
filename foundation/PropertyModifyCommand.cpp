/*
 * Keeps the field's value as it stands at construction, so the command must be made before the
 * edit is written, with a non-null entity. The constructor picks the variant alternative from the
 * field's type, and exchange relies on that alternative to reach the member as the same type. The
 * field is looked up by name each time.
 */
#include "foundation/PropertyModifyCommand.h"

#include "foundation/EntityBase.h"

namespace {

ClassDefinitionBase::Field* findField(EntityBase* entity, const std::string& name)
{
    return entity->classDefinition()->findField(name.c_str());
}

template <typename T>
T& member(ClassDefinitionBase::Field* field, EntityBase* entity)
{
    // The cast is unchecked: T must be the type that field->type stands for.
    return *static_cast<T*>(field->valueAddress(entity));
}

// The field's current value, in the alternative of its type (empty for unkept types).
template <typename Value>
Value readValue(ClassDefinitionBase::Field* field, EntityBase* entity)
{
    switch (field->type) {
    case FieldInt: return member<int>(field, entity);
    case FieldString: return member<QString>(field, entity);
    case FieldFloat: return member<float>(field, entity);
    case FieldVector2: return member<Vector2>(field, entity);
    case FieldBool: return member<bool>(field, entity);
    case FieldColor: return member<QColor>(field, entity);
    case FieldVector3: return member<Ogre::Vector3>(field, entity);
    default: return std::monostate();
    }
}

} // namespace

PropertyModifyCommand::PropertyModifyCommand(EntityBase* entity, const char* fieldName)
    : m_fieldName(fieldName)
{
    m_entity.assign(entity);
    if (ClassDefinitionBase::Field* field = findField(entity, m_fieldName))
        m_value = readValue<Value>(field, entity);
    m_modelDefault = entity->isModelDefault();
}

void PropertyModifyCommand::exchange()
{
    EntityBase* entity = m_entity.get();
    if (!entity)
        return;
    ClassDefinitionBase::Field* field = findField(entity, m_fieldName);
    if (!field)
        return;
    // With 5 kept and 8 in an int field, this writes 5 and keeps 8; the next call reverses it.
    std::visit(
        [&](auto& kept) {
            using T = std::decay_t<decltype(kept)>;
            if constexpr (!std::is_same_v<T, std::monostate>)
                std::swap(kept, member<T>(field, entity));
        },
        m_value);
    // Read before the emit, which would clear the mark and leave the opposite step nothing to
    // restore.
    const bool wasDefault = entity->isModelDefault();
    entity->fieldChanged.emit(field, entity);
    // After the announcement, which ends the mark as any edit does.
    entity->setModelDefault(m_modelDefault);
    m_modelDefault = wasDefault;
}
