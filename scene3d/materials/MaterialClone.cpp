#include "scene3d/materials/MaterialClone.h"

#include "foundation/Log.h"

#include <OgreMaterialManager.h>

namespace {

Ogre::MaterialPtr find(const std::string& name)
{
    return Ogre::MaterialManager::getSingleton().getByName(name,
                                                           Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
}

// The engine's own clone, made outside the registry.
class PrivateMaterial final : public Ogre::Material
{
public:
    PrivateMaterial(Ogre::Material& source, const std::string& name)
        : Ogre::Material(source.getCreator(), name, 0, source.getGroup())
    {
        Ogre::Material::operator=(source);
        // Assignment copies the source's name and handle too; a handle of 0 is no registry's.
        mName = name;
        mHandle = 0;
    }
};

} // namespace

Ogre::MaterialPtr privateMaterialCopy(Ogre::Material& source, const std::string& name)
{
    return Ogre::MaterialPtr(new PrivateMaterial(source, name));
}

Ogre::MaterialPtr cloneEngineMaterial(const std::string& name, const std::string& cloneName)
{
    Ogre::MaterialPtr source = find(name);
    if (!source) {
        writeLog("engine material %s is missing; box_default_material stands in", name.c_str());
        source = find("box_default_material");
    }
    if (!source)
        source = Ogre::MaterialManager::getSingleton().getDefaultSettings();
    return privateMaterialCopy(*source, cloneName);
}
