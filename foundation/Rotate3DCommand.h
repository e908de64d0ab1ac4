#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/WeakRef.h"

#include <OgreQuaternion.h>

class DestroySender;
class IRotatable3DEntity;

// Records a 3D rotation. The caller passes the orientation from before the change. The target
// is whatever owns the rotatable interface (an entity, a 3D object, the sun's direction); the
// interface is used only while the target still exists.
class Rotate3DCommand : public SwapCommand
{
public:
    Rotate3DCommand(DestroySender* target, IRotatable3DEntity* rotatable, const Ogre::Quaternion& orientation);

private:
    void exchange() override;

    IRotatable3DEntity* m_rotatable;
    WeakRef<DestroySender> m_target;
    Ogre::Quaternion m_orientation;
};
