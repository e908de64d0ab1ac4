#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/WeakRef.h"

class HomeEntityBase;

// Records a change of an entity's stacking offset in the plan. Once the entity is destroyed,
// undo and redo do nothing.
class EntityZOffsetCommand : public SwapCommand
{
public:
    explicit EntityZOffsetCommand(HomeEntityBase* entity);

private:
    void exchange() override;

    WeakRef<HomeEntityBase> m_entity;
    float m_zOffset;
};
