#include "render/meshes/ObjectMeshes.h"

#include "render/meshes/MeshFills.h"

#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>

#include <algorithm>
#include <deque>

namespace {

int s_removalsOpen = 0;

// In blocks of a fixed size: a list that grows by moving into blocks twice the size asks the
// heap for ever larger ones while a teardown frees thousands of small ones, and each such ask
// sorts every block freed since.
std::deque<Ogre::MeshPtr>& deferred()
{
    static std::deque<Ogre::MeshPtr> meshes;
    return meshes;
}

} // namespace

const std::string& objectMeshGroup()
{
    static const std::string name = "ObjectMeshes";
    // The engine may have been started anew since.
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists(name))
        groups.createResourceGroup(name);
    return name;
}

void removeObjectMesh(const Ogre::MeshPtr& mesh)
{
    if (!mesh)
        return;
    MeshFills::forget(mesh.get());
    if (s_removalsOpen > 0)
        deferred().push_back(mesh);
    else
        Ogre::MeshManager::getSingleton().remove(mesh);
}

ObjectMeshRemovals::ObjectMeshRemovals()
{
    ++s_removalsOpen;
}

ObjectMeshRemovals::~ObjectMeshRemovals()
{
    if (--s_removalsOpen > 0)
        return;
    std::deque<Ogre::MeshPtr> meshes;
    meshes.swap(deferred());
    // The engine numbers its resources as it makes them.
    std::sort(meshes.begin(), meshes.end(),
              [](const Ogre::MeshPtr& a, const Ogre::MeshPtr& b) { return a->getHandle() < b->getHandle(); });
    for (const Ogre::MeshPtr& mesh : meshes)
        Ogre::MeshManager::getSingleton().remove(mesh);
}
