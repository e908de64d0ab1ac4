#include "foundation/Resize3DCommand.h"

#include "foundation/EntityBase.h"
#include "foundation/EntityInterfaces.h"

Resize3DCommand::Resize3DCommand(EntityBase* entity, const Ogre::Vector3& position, const Ogre::Vector3& scale)
    : m_scale(scale)
    , m_position(position)
{
    m_entity.assign(entity);
}

void Resize3DCommand::exchange()
{
    EntityBase* entity = m_entity.get();
    if (!entity)
        return;
    auto* resizable = static_cast<IResizable3DEntity*>(entity->queryInterface(Resizable3DEntityId));
    if (!resizable)
        return;
    const Ogre::Vector3 scale = resizable->scale3d();
    const Ogre::Vector3 position = resizable->position3d();
    resizable->setPositionAndScale(m_position, m_scale);
    m_scale = scale;
    m_position = position;
    resizable->resizeFinished();
}
