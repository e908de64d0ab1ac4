#include "foundation/Rotate3DCommand.h"

#include "foundation/DestroySender.h"
#include "foundation/EntityBase.h"
#include "foundation/EntityInterfaces.h"

#include <utility>

Rotate3DCommand::Rotate3DCommand(DestroySender* target, IRotatable3DEntity* rotatable, const Ogre::Quaternion& orientation,
                                 VectorFieldValues fields)
    : m_rotatable(rotatable)
    , m_orientation(orientation)
    , m_fields(std::move(fields))
{
    m_target.assign(target);
}

EntityBase* Rotate3DCommand::turnedEntity(DestroySender* target, IRotatable3DEntity* rotatable)
{
    if (auto* entity = dynamic_cast<EntityBase*>(target))
        return entity;
    return target && rotatable ? rotatable->turnedEntity() : nullptr;
}

void Rotate3DCommand::exchange()
{
    DestroySender* target = m_target.get();
    if (!target)
        return;
    EntityBase* turned = turnedEntity(target, m_rotatable);
    const Ogre::Quaternion current = m_rotatable->orientation();
    VectorFieldValues currentFields = VectorFieldValues::of(turned);
    m_rotatable->setOrientation(m_orientation);
    // The fields as they were, to the bit, over what the quaternion gave.
    m_fields.restore(turned);
    m_orientation = current;
    m_fields = std::move(currentFields);
}
