#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/WeakRef.h"
#include "foundation/geometry/Vector2.h"

class IMovableEntity;
class IResizableEntity;
class IRotatableEntity;

// Records a plan move, resize or rotation. Each interface given (null for the others) has
// its value captured now and swapped back on undo and redo, position before size before
// rotation, so a resized entity gets its old position and then its old size. The interfaces
// are sub-objects of one entity, held weakly: once it is destroyed, undo and redo do nothing.
class EntityTransformCommand : public SwapCommand
{
public:
    EntityTransformCommand(IMovableEntity* movable, IResizableEntity* resizable, IRotatableEntity* rotatable);

private:
    void exchange() override;

    Vector2 m_position;
    Vector2 m_size;
    float m_rotation = 0.0f;
    IMovableEntity* m_movable;
    IResizableEntity* m_resizable;
    IRotatableEntity* m_rotatable;
    WeakRef<WeakRefBase> m_entity;
};
