#include "foundation/EntityZOffsetCommand.h"

#include "foundation/HomeEntityBase.h"

EntityZOffsetCommand::EntityZOffsetCommand(HomeEntityBase* entity)
    : m_entity(entity)
    , m_zOffset(entity->zOffset())
{
}

void EntityZOffsetCommand::exchange()
{
    const float current = m_entity->zOffset();
    m_entity->setZOffset(m_zOffset);
    m_zOffset = current;
}
