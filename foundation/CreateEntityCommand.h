#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/WeakRef.h"

class HomeEntityBase;

// Records that an entity was added (removed false) or deleted (removed true). Undo and redo
// both toggle the entity's alive flag; while the toggle has taken the entity away, the
// entity belongs to this command and ends with it.
class CreateEntityCommand : public SwapCommand
{
public:
    CreateEntityCommand(HomeEntityBase* entity, bool removed);
    ~CreateEntityCommand() override;

    bool canUndo() override;

private:
    void exchange() override;

    WeakRef<HomeEntityBase> m_entity;
    bool m_removed;
};
