/*
 * Makes the entities that the lamp and ceiling tools place, and supplies the height rule for lamps
 * under a ceiling. The creators set a starting height; fitLampUnderCeiling later overwrites z
 * alone, from the ceilings of the current document.
 */
#include "plan2d/tools/CeilingLampCreators.h"

#include "document/contents/HomeCeiling.h"
#include "document/home/HomeDocument.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomePointLight.h"
#include "document/materials/MaterialListFile.h"
#include "document/materials/RenderMaterial.h"

#include <vector>

namespace {

constexpr int kUndersideFace = 5;
constexpr float kLampBelowCeiling = 0.01f;

} // namespace

HomeEntityBase* createPointLight()
{
    auto* lamp = new HomePointLight;
    lamp->setPosition3d(Ogre::Vector3(0, 0, 2.72f));
    return lamp;
}

HomeEntityBase* createLampLight()
{
    auto* lamp = new HomeLampLight;
    lamp->setPosition3d(Ogre::Vector3(0, 0, 2.88f));
    return lamp;
}

HomeEntityBase* createCeilingRect()
{
    auto* ceiling = new HomeCeiling;
    ceiling->createShape(0);
    ceiling->setVector3Field("size", Ogre::Vector3(2, 0.5f, 0.3f), true);
    ceiling->setPosition3d(Ogre::Vector3(0, 0, 2.6f));
    loadMaterialFile(*ceiling->material(), kCeilingMaterialFile);
    return ceiling;
}

void fitLampUnderCeiling(Ogre::Vector3& position)
{
    HomeDocument* document = HomeDocument::current();
    if (!document)
        return;
    std::vector<HomeEntityBase*> ceilings;
    document->collectEntities(ceilings, HomeCeiling::kTypeId);
    for (HomeEntityBase* entity : ceilings) {
        const Box3d box = static_cast<HomeCeiling*>(entity)->box3d();
        // In the face's own coordinates the underside runs from 0 to size on both axes, so the
        // test below needs no corner positions.
        const Ogre::Vector3 local = box.toFaceLocal(kUndersideFace, position);
        const Ogre::Vector2 size = box.faceSize(kUndersideFace);
        if (0 < local.x && local.x < size.x && 0 < local.y && local.y < size.y) {
            // A box at z 2.6 whose min.z is -0.15 gives 2.6 - 0.15 - 0.01 = 2.44. The first
            // ceiling that matches decides, even if another overlaps it.
            position.z = box.position.z + box.min.z - kLampBelowCeiling;
            return;
        }
    }
}
