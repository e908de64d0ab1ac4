#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/WeakRef.h"

#include <OgreQuaternion.h>

class EntityBase;
class IRotatable3DEntity;

// Records a 3D rotation. The caller passes the orientation from before the change; the
// interface is used only while the entity still exists.
class Rotate3DCommand : public SwapCommand
{
public:
    Rotate3DCommand(EntityBase* entity, IRotatable3DEntity* rotatable, const Ogre::Quaternion& orientation);

private:
    void exchange() override;

    IRotatable3DEntity* m_rotatable;
    WeakRef<EntityBase> m_entity;
    Ogre::Quaternion m_orientation;
};
