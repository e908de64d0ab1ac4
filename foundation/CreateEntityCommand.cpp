/*
 * Toggles an entity's alive flag through a weak reference, which is checked before each use.
 */
#include "foundation/CreateEntityCommand.h"

#include "foundation/HomeEntityBase.h"

CreateEntityCommand::CreateEntityCommand(HomeEntityBase* entity, bool removed)
    : m_removed(removed)
{
    m_entity.assign(entity);
}

CreateEntityCommand::~CreateEntityCommand()
{
    if (HomeEntityBase* entity = m_entity.get(); entity && m_removed)
        entity->destroy();
}

bool CreateEntityCommand::canUndo()
{
    return m_entity.get() != nullptr;
}

void CreateEntityCommand::exchange()
{
    HomeEntityBase* entity = m_entity.get();
    if (!entity)
        return;
    // With m_removed false, the first call takes the entity away and the next brings it back.
    entity->setAlive(m_removed);
    m_removed = !m_removed;
}
