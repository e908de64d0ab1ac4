#pragma once

#include "foundation/Signal.h"

#include <vector>

class RenderMaterial;

namespace Ogre {
class SubEntity;
}

// The side of a 3D object whose materials the user edits; reached through
// ObjectBase3d::queryInterface with IMaterialEntity::InterfaceId.
class IMaterialEntity
{
public:
    static constexpr int InterfaceId = 11;

    virtual ~IMaterialEntity() = default;

    // Adopts a material a model loader made for a model material the entity did not have.
    virtual void applyMaterial(RenderMaterial*) {}
    // The editable materials in the order the material panel lists them.
    virtual std::vector<RenderMaterial*> materials() = 0;
    // Fires when the list of materials() changed; null when it never does.
    virtual Signal<void()>* materialsChangedSignal() { return nullptr; }
    // The material bound to a picked part, or null.
    virtual RenderMaterial* materialOfPart(Ogre::SubEntity* part) = 0;
};
