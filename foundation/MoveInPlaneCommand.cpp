/*
 * Swaps the stored in-plane position with the entity's own, so each exchange leaves the command
 * holding the position it just replaced.
 */
#include "foundation/MoveInPlaneCommand.h"

#include "foundation/EntityBase.h"
#include "foundation/EntityInterfaces.h"

MoveInPlaneCommand::MoveInPlaneCommand(EntityBase* entity, const Vector2& positionInPlane)
    : m_positionInPlane(positionInPlane)
{
    m_entity.assign(entity);
}

void MoveInPlaneCommand::exchange()
{
    EntityBase* entity = m_entity.get();
    if (!entity)
        return;
    auto* movable = static_cast<IMovableInPlaneEntity*>(entity->queryInterface(MovableInPlaneEntityId));
    if (!movable)
        return;
    // Saved first, because after the setter the entity no longer has the old position.
    const Vector2 current = movable->positionInPlane();
    movable->setPositionInPlane(m_positionInPlane);
    m_positionInPlane = current;
}
