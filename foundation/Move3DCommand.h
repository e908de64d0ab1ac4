#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/WeakRef.h"

#include <OgreVector.h>

class EntityBase;

// Records a free 3D move. The caller passes the position from before the move; the entity
// must answer the 3D move interface. Nothing happens once the entity is gone.
class Move3DCommand : public SwapCommand
{
public:
    Move3DCommand(EntityBase* entity, const Ogre::Vector3& position);

private:
    void exchange() override;

    WeakRef<EntityBase> m_entity;
    Ogre::Vector3 m_position;
};
