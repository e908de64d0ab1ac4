#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/geometry/Vector2.h"
#include "foundation/WeakRef.h"

class EntityBase;

// Records a resize of a wall-mounted entity inside its wall's plane. The caller passes the
// position and size (width, height) from before the change; the entity must answer the
// in-plane resize interface. Nothing happens once the entity is gone.
class ResizeInPlaneCommand : public SwapCommand
{
public:
    ResizeInPlaneCommand(EntityBase* entity, const Vector2& positionInPlane, const Vector2& size);

private:
    void exchange() override;

    WeakRef<EntityBase> m_entity;
    Vector2 m_positionInPlane;
    Vector2 m_size;
};
