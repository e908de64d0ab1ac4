#include "scene3d/materials/MaterialClone.h"

#include "foundation/Log.h"

#include <OgreMaterialManager.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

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

// The shared copies by key, held weakly: a copy nothing shows any more ends as a private one
// does, and its entry is swept out once the entries have doubled since the last sweep.
class SharedCopies
{
public:
    Ogre::MaterialPtr find(const std::string& key) const
    {
        auto found = m_copies.find(key);
        return found == m_copies.end() ? Ogre::MaterialPtr() : Ogre::MaterialPtr(found->second.lock());
    }
    void keep(const std::string& key, const Ogre::MaterialPtr& copy)
    {
        m_copies[key] = copy;
        if (m_copies.size() < 2 * m_sweptSize)
            return;
        for (auto it = m_copies.begin(); it != m_copies.end();)
            it = it->second.expired() ? m_copies.erase(it) : std::next(it);
        m_sweptSize = std::max<size_t>(m_copies.size(), 16);
    }

private:
    std::unordered_map<std::string, std::weak_ptr<Ogre::Material>> m_copies;
    size_t m_sweptSize = 16;
};

SharedCopies& sharedCopies()
{
    static SharedCopies copies;
    return copies;
}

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

Ogre::MaterialPtr sharedMaterialCopy(const std::string& key, const std::function<Ogre::MaterialPtr()>& make)
{
    if (Ogre::MaterialPtr shown = sharedCopies().find(key))
        return shown;
    Ogre::MaterialPtr made = make();
    sharedCopies().keep(key, made);
    return made;
}

Ogre::MaterialPtr sharedEngineMaterialCopy(const std::string& name)
{
    return sharedMaterialCopy("engine " + name, [&] { return cloneEngineMaterial(name, name + "_shared"); });
}
