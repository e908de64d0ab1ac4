/*
 * Makes a box under the owner, binding its face before materials are applied; the caller destroys
 * the box.
 */
#include "scene3d/MaterialBox.h"

#include "scene3d/HouseBox.h"
#include "scene3d/ObjectBase3d.h"

#include <OgreEntity.h>

HouseBox* buildMaterialBox(ObjectBase3d* owner, RenderMaterial* material)
{
    auto* box = new HouseBox(owner, "white_wall_deferr", 0);
    if (material)
        owner->bindMaterial(box->entity()->getSubEntity(0), material);
    owner->applyAllMaterials();
    return box;
}
