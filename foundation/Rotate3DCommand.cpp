#include "foundation/Rotate3DCommand.h"

#include "foundation/EntityBase.h"
#include "foundation/EntityInterfaces.h"

Rotate3DCommand::Rotate3DCommand(EntityBase* entity, IRotatable3DEntity* rotatable, const Ogre::Quaternion& orientation)
    : m_rotatable(rotatable)
    , m_orientation(orientation)
{
    m_entity.assign(entity);
}

void Rotate3DCommand::exchange()
{
    if (!m_entity.get())
        return;
    const Ogre::Quaternion current = m_rotatable->orientation();
    m_rotatable->setOrientation(m_orientation);
    m_orientation = current;
}
