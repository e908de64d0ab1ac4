/*
 * Checks gizmo meshes in a headless Ogre engine: what a freshly built object contains, how its
 * highlight twin is attached and detached, and whether deleting it gives back the engine resources
 * it took. The tests make objects through the shape builders, drive them through their own
 * methods, and read the result from Ogre's meshes, entities and nodes. They own the objects and
 * delete them, which lets engine totals be compared before and after.
 */
#include "render/HeadlessEngineFixture.h"

#include "render/materials/EntityColour.h"
#include "render/scene/ObjectNodes.h"
#include "render/scene/ProbeMask.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/tools/GizmoShapes.h"

#include <OgreEntity.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSubMesh.h>
#include <OgreSubEntity.h>

namespace {

struct EngineCounts
{
    size_t meshes;
    size_t entities;
    size_t nodes;
    bool operator==(const EngineCounts& o) const
    {
        return meshes == o.meshes && entities == o.entities && nodes == o.nodes;
    }
};

class NativeMeshObjectTest : public HeadlessEngineFixture
{
protected:
    EngineCounts counts() const
    {
        size_t meshes = 0;
        // The iterator is walked to its end because it offers no size of its own. The total covers
        // the whole mesh manager, so meshes that already existed are included and only the
        // comparison of two snapshots means anything.
        for (auto it = Ogre::MeshManager::getSingleton().getResourceIterator(); it.hasMoreElements(); it.moveNext())
            ++meshes;
        return {meshes, scene->getMovableObjects("Entity").size(), scene->getRootSceneNode()->numChildren()};
    }
};

// Counts matches instead of stopping at the first, so a twin attached twice would show up as 2.
size_t attachedCount(Ogre::SceneNode* node, Ogre::Entity* entity)
{
    size_t count = 0;
    for (Ogre::MovableObject* object : node->getAttachedObjects())
        count += object == entity;
    return count;
}

} // namespace

TEST_F(NativeMeshObjectTest, BuildsAnUnpickableGizmoEntityFromTheLists)
{
    NativeMeshObject* cube = buildCubeHandle();
    Ogre::Entity* entity = cube->entity();
    EXPECT_EQ(cube->mesh()->sharedVertexData->vertexCount, 24u);
    EXPECT_EQ(cube->mesh()->sharedVertexData->vertexDeclaration->getVertexSize(0), 40u);
    // Six faces of two triangles give 6 * 2 * 3 = 36 indices, while four corners for each face
    // give the 24 vertices above.
    EXPECT_EQ(cube->mesh()->getSubMesh(0)->indexData->indexCount, 36u);
    EXPECT_EQ(entity->getRenderQueueGroup(), 80);
    EXPECT_FALSE(entity->getCastShadows());
    EXPECT_EQ(probeMask(cube->sceneNode()), 0u);
    EXPECT_EQ(cube->sceneNode()->getParentSceneNode(), scene->getRootSceneNode());
    EXPECT_TRUE(cube->mesh()->getBounds().contains(Ogre::Vector3(0.5f, -0.5f, 0.5f)));

    // Moved under another node, it takes that node's place in the world.
    Ogre::SceneNode* root = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(10, 0, 0));
    cube->attachTo(root);
    cube->setScale(Ogre::Vector3(0.1f));
    // World transforms are derived lazily, so the move and the scale must be propagated before
    // worldBounds() is read.
    scene->getRootSceneNode()->_update(true, false);
    EXPECT_NEAR(cube->worldBounds().getCenter().x, 10, 1e-4f);
    EXPECT_NEAR(cube->worldBounds().getSize().x, 0.1f, 0.01f);
    delete cube;
    EXPECT_EQ(root->numChildren(), 0u);
    destroyNodeTree(root);
}

TEST_F(NativeMeshObjectTest, TheHighlightTwinIsMadeOnceAndNeverAttachedTwice)
{
    std::vector<NativeMeshObject*> parts;
    GizmoArrow(Ogre::Vector3::UNIT_Y, &parts, 0.3f);
    ASSERT_EQ(parts.size(), 1u);
    NativeMeshObject* arrow = parts.front();
    EXPECT_EQ(arrow->highlightTwin(), nullptr);

    arrow->setHighlighted(true);
    Ogre::Entity* twin = arrow->highlightTwin();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->getMesh(), arrow->mesh());
    EXPECT_EQ(twin->getRenderQueueGroup(), 80);
    const Ogre::Vector4 colour = twin->getSubEntity(0)->getCustomParameter(EntityColourParameter);
    EXPECT_NEAR(colour.w, 0.8f, 1e-6f);
    arrow->setHighlighted(true);
    EXPECT_EQ(attachedCount(arrow->sceneNode(), twin), 1u);

    arrow->setHighlighted(false);
    EXPECT_EQ(attachedCount(arrow->sceneNode(), twin), 0u);
    // Switching off twice must be harmless, and switching on again must attach the same twin, not
    // build a second one.
    arrow->setHighlighted(false);
    arrow->setHighlighted(true);
    EXPECT_EQ(arrow->highlightTwin(), twin);
    EXPECT_EQ(attachedCount(arrow->sceneNode(), twin), 1u);
    delete arrow;
}

TEST_F(NativeMeshObjectTest, DestructionLeavesNoMeshEntityOrNodeWithOrWithoutTwin)
{
    const EngineCounts before = counts();
    for (bool highlight : {false, true}) {
        for (int shape = 0; shape < 2; ++shape) {
            NativeMeshObject* object =
                shape == 0 ? buildCubeHandle()
                           : buildFlatArrow(Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Z, 0.15f, 0.1f, 0.05f, 0.2f, 0.05f);
            // Ending with the highlight off leaves the twin existing but detached, so the
            // destructor can't rely on finding it among the node's attached objects.
            if (highlight) {
                object->setHighlighted(true);
                object->setHighlighted(false);
            }
            // Without this, the equality after the delete would also hold if building had added
            // nothing to the totals.
            EXPECT_FALSE(counts() == before);
            delete object;
            EXPECT_TRUE(counts() == before) << "highlight " << highlight << " shape " << shape;
        }
    }
}
