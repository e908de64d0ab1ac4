/*
 * Swaps an entity's stacking offset with the stored one, so the same exchange serves undo and
 * redo.
 */
#include "foundation/EntityZOffsetCommand.h"

#include "foundation/HomeEntityBase.h"

EntityZOffsetCommand::EntityZOffsetCommand(HomeEntityBase* entity)
    : m_entity(entity)
    , m_zOffset(entity->zOffset())
{
}

void EntityZOffsetCommand::exchange()
{
    HomeEntityBase* entity = m_entity.get();
    if (!entity)
        return;
    // Read before the setter overwrites it: stored 2 and current 5 become stored 5 and current 2.
    const float current = entity->zOffset();
    entity->setZOffset(m_zOffset);
    m_zOffset = current;
}
