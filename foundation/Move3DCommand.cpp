/*
 * Trades the stored position for the entity's current one, so a second exchange brings back what
 * the first replaced.
 */
#include "foundation/Move3DCommand.h"

#include "foundation/EntityBase.h"
#include "foundation/EntityInterfaces.h"

Move3DCommand::Move3DCommand(EntityBase* entity, const Ogre::Vector3& position)
    : m_position(position)
{
    m_entity.assign(entity);
}

void Move3DCommand::exchange()
{
    EntityBase* entity = m_entity.get();
    if (!entity)
        return;
    auto* movable = static_cast<IMovable3DEntity*>(entity->queryInterface(Movable3DEntityId));
    if (!movable)
        return;
    // Read before the setter overwrites it; moveFinished runs once the new position is set.
    const Ogre::Vector3 current = movable->position3d();
    movable->setPosition3d(m_position);
    m_position = current;
    movable->moveFinished();
}
