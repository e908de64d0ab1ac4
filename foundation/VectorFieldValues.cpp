/*
 * Copies an entity's 3D-vector fields and later writes back only those whose bits differ, emitting
 * fieldChanged for each one written.
 */
#include "foundation/VectorFieldValues.h"

#include "foundation/EntityBase.h"

#include <cstring>

VectorFieldValues VectorFieldValues::of(EntityBase* entity)
{
    VectorFieldValues kept;
    if (!entity)
        return kept;
    for (ClassDefinitionBase::Field& field : entity->classDefinition()->fields()) {
        if (field.type == FieldVector3)
            kept.m_values.emplace_back(&field, field.value<Ogre::Vector3>(entity));
    }
    return kept;
}

void VectorFieldValues::restore(EntityBase* entity) const
{
    if (!entity)
        return;
    for (const auto& [field, value] : m_values) {
        // A reference, so that the assignment below changes the entity itself.
        Ogre::Vector3& current = field->value<Ogre::Vector3>(entity);
        // Compared bit for bit: a negative zero is another number in the file.
        if (std::memcmp(current.ptr(), value.ptr(), sizeof(float) * 3) == 0)
            continue;
        // Set before the signal, so that its listeners already read the restored value.
        current = value;
        entity->fieldChanged.emit(field, entity);
    }
}
