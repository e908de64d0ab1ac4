#pragma once

#include "foundation/SwapCommand.h"

class HomeEntityBase;

// Records a change of an entity's stacking offset in the plan.
class EntityZOffsetCommand : public SwapCommand
{
public:
    explicit EntityZOffsetCommand(HomeEntityBase* entity);

private:
    void exchange() override;

    HomeEntityBase* m_entity;
    float m_zOffset;
};
