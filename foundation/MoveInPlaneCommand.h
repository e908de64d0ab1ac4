#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/geometry/Vector2.h"
#include "foundation/WeakRef.h"

class EntityBase;

// Records a move of a wall-mounted entity inside its wall's plane. The caller passes the
// position from before the move; the entity must answer the in-plane move interface.
// Nothing happens once the entity is gone.
class MoveInPlaneCommand : public SwapCommand
{
public:
    MoveInPlaneCommand(EntityBase* entity, const Vector2& positionInPlane);

private:
    void exchange() override;

    WeakRef<EntityBase> m_entity;
    Vector2 m_positionInPlane;
};
