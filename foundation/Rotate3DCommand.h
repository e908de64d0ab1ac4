#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/VectorFieldValues.h"
#include "foundation/WeakRef.h"

#include <OgreQuaternion.h>

class DestroySender;
class EntityBase;
class IRotatable3DEntity;

// Records a 3D rotation. The caller passes the orientation from before the change and, for an
// entity, its vector fields from then, which undo gives back exactly. The target is whatever
// owns the rotatable interface (an entity, a 3D object, the sun's direction); the interface is
// used only while the target still exists.
class Rotate3DCommand : public SwapCommand
{
public:
    Rotate3DCommand(DestroySender* target, IRotatable3DEntity* rotatable, const Ogre::Quaternion& orientation,
                    VectorFieldValues fields = {});

    // The entity whose vector fields hold the turn: the target itself when it is one, else
    // whichever the interface names.
    static EntityBase* turnedEntity(DestroySender* target, IRotatable3DEntity* rotatable);

private:
    void exchange() override;

    IRotatable3DEntity* m_rotatable;
    WeakRef<DestroySender> m_target;
    Ogre::Quaternion m_orientation;
    VectorFieldValues m_fields;
};
