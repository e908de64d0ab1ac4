/*
 * Exercises the bridge between document entities and their 3D objects: creation by type id,
 * building, visibility, mesh contents, picking and teardown. An object is tied to the entity it is
 * constructed with, gets its engine entities in initialise(), and then follows changes to that
 * entity. The tests destroy the entity and not the object, since the object ends with it. A shared
 * "quad.mesh" supplies simple geometry with known corners.
 */
#include "render/HeadlessEngineFixture.h"
#include "scene3d/SceneObjects.h"

#include "document/contents/HomePillar.h"
#include "document/contents/HomeText.h"
#include "scene3d/scene/SceneContainerNode.h"

#include <OgreMeshManager.h>
#include <OgreSubMesh.h>

namespace {

// Four corners of a unit square in the plane y = 0. The vector value-initialises its elements, so
// what isn't copied here has a defined value.
std::vector<MeshVertex> quadVertices()
{
    std::vector<MeshVertex> v(4);
    const float corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    for (int i = 0; i < 4; ++i)
        std::copy(corners[i], corners[i] + 3, v[i].position);
    return v;
}

class ObjectBase3dTest : public HeadlessEngineFixture
{
protected:
    void SetUp() override
    {
        HeadlessEngineFixture::SetUp();
        // The mesh manager must exist first, hence the base call above. The two triangles 0-2-1
        // and 1-2-3 share the edge between corners 1 and 2.
        SceneContainerNode::buildMesh("quad.mesh", quadVertices(), {0, 2, 1, 1, 2, 3});
    }
};

TEST_F(ObjectBase3dTest, TheLastCreatorOfATypeMakesItsObjectsAndATextHasNone)
{
    int first = 0;
    // The counter would rise if this replaced creator were still called, so first == 0 below
    // proves that the second registration took its place.
    ObjectBase3d::registerCreator(7, [&](HomeEntityBase* e) { ++first; return new CountingObject(e); });
    ObjectBase3d::registerCreator(7, [](HomeEntityBase* e) { return new CountingObject(e, "quad.mesh"); });
    auto* pillar = new HomePillar;
    ObjectBase3d* object = ObjectBase3d::create(pillar);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(first, 0);
    object->initialise();
    EXPECT_EQ(object->entities().size(), 1u);

    auto* text = new HomeText;
    EXPECT_EQ(ObjectBase3d::create(text), nullptr);
    text->destroy();
    pillar->destroy();
}

TEST_F(ObjectBase3dTest, VisibleNeedsBothAliveAndVisibleIn3dAndTheModelFollows)
{
    auto* pillar = new HomePillar;
    auto* object = new CountingObject(pillar, "quad.mesh");
    object->initialise();
    Ogre::Entity* part = object->entities().front();
    EXPECT_TRUE(part->isVisible());

    pillar->setAlive(false);
    EXPECT_FALSE(object->isVisible());
    EXPECT_FALSE(part->isVisible());
    // The visible flag is cleared while the pillar is not alive, so once alive is true again this
    // flag alone keeps the object hidden.
    pillar->setVisible(false, true);
    pillar->setAlive(true);
    EXPECT_FALSE(object->isVisible());
    EXPECT_FALSE(part->isVisible());
    pillar->setVisible(true, true);
    EXPECT_TRUE(part->isVisible());
    pillar->destroy();
}

TEST_F(ObjectBase3dTest, AnEntityDestroyedBeforeItsObjectWasBuiltEndsTheObjectUntouched)
{
    auto* pillar = new HomePillar;
    auto* object = new CountingObject(pillar, "quad.mesh");
    WeakRef<CountingObject> ref(object);
    // Counted after the object was constructed, so its scene node is already in the total and
    // destroying the pillar must bring it down by one, even though initialise() never ran.
    const size_t nodes = scene->getRootSceneNode()->numChildren();
    pillar->destroy();
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(scene->getRootSceneNode()->numChildren(), nodes - 1);
    EXPECT_FALSE(scene->hasEntity("quad.mesh"));
}

TEST_F(ObjectBase3dTest, GeometryChangesApplyTheEntityAgainOnlyOnceBuilt)
{
    auto* pillar = new HomePillar;
    auto* object = new CountingObject(pillar);
    pillar->geometryChanged.emit(pillar);
    EXPECT_EQ(object->applies, 0);
    object->initialise();
    // A repeated initialise() must do nothing: builds and applies both stay at 1. The signal sent
    // before the first call is not made up for later either.
    object->initialise();
    EXPECT_EQ(object->builds, 1);
    EXPECT_EQ(object->applies, 1);
    pillar->geometryChanged.emit(pillar);
    EXPECT_EQ(object->applies, 2);
    pillar->destroy();
}

TEST_F(ObjectBase3dTest, BuildMeshMakesOneSubMeshBoundingItsVertices)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName("quad.mesh", objectMeshGroup());
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getNumSubMeshes(), 1u);
    EXPECT_EQ(mesh->sharedVertexData->vertexCount, 4u);
    EXPECT_EQ(mesh->getSubMesh(0)->indexData->indexCount, 6u);
    EXPECT_TRUE(mesh->getSubMesh(0)->useSharedVertices);
    EXPECT_EQ(mesh->sharedVertexData->vertexDeclaration->getVertexSize(0), 44u);
    // Two opposite corners are enough, because an axis-aligned box that contains both also
    // contains the rest of the quad.
    for (const Ogre::Vector3& p : {Ogre::Vector3(0, 0, 0), Ogre::Vector3(1, 0, 1)})
        EXPECT_TRUE(mesh->getBounds().contains(p));

    std::vector<MeshVertex> more = quadVertices();
    // The fifth vertex copies corner (1, 0, 1) and is lifted to (1, 5, 1). The extra triangle
    // 1-3-4 uses it, taking the indices from 6 to 9 and the bounds up to y = 5.
    more.push_back(more.back());
    more.back().position[1] = 5;
    SceneContainerNode::updateMesh(mesh, more, {0, 2, 1, 1, 2, 3, 1, 3, 4});
    EXPECT_EQ(mesh->sharedVertexData->vertexCount, 5u);
    EXPECT_EQ(mesh->getSubMesh(0)->indexData->indexCount, 9u);
    EXPECT_TRUE(mesh->getBounds().contains(Ogre::Vector3(1, 5, 1)));
}

TEST_F(ObjectBase3dTest, APickDeepInTheModelSelectsTheObjectWithTheWholeObjectsBounds)
{
    auto* pillar = new HomePillar;
    auto* object = new CountingObject(pillar, "quad.mesh");
    object->initialise();
    // A second part at the object's origin, so its box differs from the whole one.
    Ogre::Entity* near = scene->createEntity("quad.mesh");
    object->sceneNode()->createChildSceneNode()->attachObject(near);
    object->addEntity(near);
    // Brings the world boxes up to date with the node just added, since both pick() and the
    // comparison depend on them.
    scene->getRootSceneNode()->_update(true, false);

    Ogre::AxisAlignedBox bounds;
    EXPECT_EQ(object->pick(object->partNode, bounds), object);
    EXPECT_FLOAT_EQ(bounds.getMinimum().x, object->sceneNode()->_getWorldAABB().getMinimum().x);
    // The quad is 1 wide, so a width above 2.5 shows that the box spans both parts and not just
    // the picked one.
    EXPECT_GT(bounds.getSize().x, 2.5f);

    // On a miss the output box must keep the caller's value, so it starts with a recognisable one.
    Ogre::AxisAlignedBox untouched(Ogre::Vector3(-1, -1, -1), Ogre::Vector3(1, 1, 1));
    EXPECT_EQ(object->pick(scene->getRootSceneNode()->createChildSceneNode(), untouched), nullptr);
    EXPECT_EQ(untouched.getMaximum(), Ogre::Vector3(1, 1, 1));
    pillar->destroy();
}

TEST_F(ObjectBase3dTest, ClearContentDestroysEveryEngineEntity)
{
    auto* pillar = new HomePillar;
    auto* object = new CountingObject(pillar, "quad.mesh");
    object->initialise();
    // The name is copied first because the entity it belongs to no longer exists after
    // clearContent().
    const std::string name = object->entities().front()->getName();
    object->clearContent();
    EXPECT_TRUE(object->entities().empty());
    EXPECT_FALSE(scene->hasEntity(name));
    pillar->destroy();
}

} // namespace
