#pragma once

#include "foundation/ClassDefinition.h"

#include <OgreVector.h>

#include <utility>
#include <vector>

class EntityBase;

// The reflected 3D-vector fields of an entity (its position, turn and scale) kept exactly: a
// turn stored as angles does not come back bit for bit through a quaternion, so an undo that
// went that way would leave other numbers in the design than it had.
class VectorFieldValues
{
public:
    // Nothing for no entity.
    static VectorFieldValues of(EntityBase* entity);
    // Writes the kept values back into the entity and announces each field that changed.
    void restore(EntityBase* entity) const;

private:
    std::vector<std::pair<ClassDefinitionBase::Field*, Ogre::Vector3>> m_values;
};
