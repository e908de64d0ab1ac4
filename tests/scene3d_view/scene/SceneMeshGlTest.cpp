#include "scene3d_view/CompositedSceneFixture.h"

#include "render/meshes/MeshFills.h"
#include "render/meshes/ObjectMeshes.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/scene/SceneContainerNode.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

#include <cstdint>

#include <algorithm>
#include <vector>

namespace {

using SceneMeshGlTest = CompositedSceneFixture;

std::vector<MeshVertex> square(float side)
{
    std::vector<MeshVertex> corners(4);
    const float p[4][3] = {{0, 0, 0}, {side, 0, 0}, {0, side, 0}, {side, side, 0}};
    for (int i = 0; i < 4; ++i)
        std::copy(p[i], p[i] + 3, corners[i].position);
    return corners;
}

} // namespace

// A mesh filled anew in place keeps its entities, and may keep its box; the sun's and the
// lamps' depth maps, kept from frame to frame, see the change by its fill. Its entities keep
// the materials given them.
TEST_F(SceneMeshGlTest, AMeshFilledAnewInPlaceIsNotedAndKeepsItsEntitiesMaterials)
{
    Ogre::MeshPtr mesh = SceneContainerNode::buildMesh("filled_anew", square(1), {0, 1, 2, 1, 3, 2});
    Ogre::Entity* entity = ViewGlobals::sceneManager()->createEntity(mesh);
    // In sight, so that a frame puts it in the render queue.
    Ogre::SceneNode* node = ViewGlobals::sceneManager()->getRootSceneNode()->createChildSceneNode(
        ViewGlobals::camera->getDerivedPosition() + ViewGlobals::camera->getDerivedDirection() * 3);
    node->attachObject(entity);
    Ogre::MaterialPtr own = Ogre::MaterialManager::getSingleton().getDefaultMaterial()->clone("filled_anew_own");
    entity->setMaterial(own);
    const std::uint64_t built = MeshFills::lastFilled(mesh.get());
    for (int fill = 0; fill < 2; ++fill) {
        SceneContainerNode::updateMesh(mesh, square(1), {0, 1, 2});
        const std::uint64_t filled = MeshFills::lastFilled(mesh.get());
        EXPECT_GT(filled, built);
        EXPECT_EQ(mesh->getBounds().getMaximum(), Ogre::Vector3(1, 1, 0));
        render();
        EXPECT_EQ(entity->getSubEntity(0)->getMaterial(), own);
        SceneContainerNode::updateMesh(mesh, square(1), {0, 1, 2});
        EXPECT_NE(MeshFills::lastFilled(mesh.get()), filled) << "each fill has its own";
    }
    node->detachAllObjects();
    ViewGlobals::sceneManager()->destroyEntity(entity);
    ViewGlobals::sceneManager()->destroySceneNode(node);
    removeObjectMesh(mesh);
    EXPECT_EQ(MeshFills::lastFilled(mesh.get()), 0u);
    Ogre::MaterialManager::getSingleton().remove(own);
}
