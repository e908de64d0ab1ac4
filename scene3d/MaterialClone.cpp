/*
 * Looks a material up by name across the resource groups and clones it, with two fallbacks in
 * turn.
 */
#include "scene3d/MaterialClone.h"

#include "foundation/Log.h"

#include <OgreMaterialManager.h>

namespace {
Ogre::MaterialPtr find(const std::string& name)
{
    return Ogre::MaterialManager::getSingleton().getByName(name,
                                                           Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
}
} // namespace

Ogre::MaterialPtr cloneEngineMaterial(const std::string& name, const std::string& cloneName)
{
    Ogre::MaterialPtr source = find(name);
    if (!source) {
        writeLog("engine material %s is missing; box_default_material stands in", name.c_str());
        source = find("box_default_material");
    }
    // Reached when the fallback is missing too; without this step the clone would be called on a
    // null pointer.
    if (!source)
        source = Ogre::MaterialManager::getSingleton().getDefaultSettings();
    return source->clone(cloneName);
}
