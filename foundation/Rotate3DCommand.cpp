#include "foundation/Rotate3DCommand.h"

#include "foundation/DestroySender.h"
#include "foundation/EntityInterfaces.h"

Rotate3DCommand::Rotate3DCommand(DestroySender* target, IRotatable3DEntity* rotatable, const Ogre::Quaternion& orientation)
    : m_rotatable(rotatable)
    , m_orientation(orientation)
{
    m_target.assign(target);
}

void Rotate3DCommand::exchange()
{
    if (!m_target.get())
        return;
    const Ogre::Quaternion current = m_rotatable->orientation();
    m_rotatable->setOrientation(m_orientation);
    m_orientation = current;
}
