#pragma once

#include <OgreMaterialManager.h>

#include <string>

// A material the engine's own files must hold, loaded; a missing one raises the engine's
// not-found error naming it.
inline Ogre::MaterialPtr requiredMaterial(const std::string& name,
                                          const std::string& group = Ogre::RGN_AUTODETECT)
{
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name, group);
    if (!material)
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "no material " + name, "requiredMaterial");
    material->load();
    return material;
}
