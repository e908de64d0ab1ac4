#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/WeakRef.h"

#include <OgreVector.h>

class EntityBase;

// Records a 3D scale drag. The caller passes the position and scale from before the drag;
// the entity must answer the 3D resize interface. Nothing happens once the entity is gone.
class Resize3DCommand : public SwapCommand
{
public:
    Resize3DCommand(EntityBase* entity, const Ogre::Vector3& position, const Ogre::Vector3& scale);

private:
    void exchange() override;

    WeakRef<EntityBase> m_entity;
    Ogre::Vector3 m_scale;
    Ogre::Vector3 m_position;
};
