/*
 * Checks when HomeScene3d builds the 3D objects of document entities. The fixture makes pillars
 * yield CountingObject, whose build counter shows whether and how often a build happened. Tests
 * drive the service through two signals, the view mode, with 3D as first argument and 2D as
 * second, and the engine's initialised signal, in varying order around add(). The last test covers
 * looking up an object from a scene node.
 */
#include "SceneObjects.h"
#include "render/HeadlessEngineFixture.h"

#include "document/contents/HomePillar.h"
#include "document/contents/HomeText.h"
#include "document/home/HomeDocument.h"
#include "scene3d/HomeScene3d.h"

namespace {

class HomeScene3dTest : public HeadlessEngineFixture
{
protected:
    void SetUp() override
    {
        HeadlessEngineFixture::SetUp();
        ObjectBase3d::registerCreator(7, [](HomeEntityBase* e) { return new CountingObject(e); });
        service = std::make_unique<HomeScene3d>(&viewModeChanged);
        document = std::make_unique<HomeDocument>();
        documentChanged.emit(document.get());
    }
    void TearDown() override
    {
        document->clear();
        document.reset();
        service.reset();
        HeadlessEngineFixture::TearDown();
    }

    // Returns the newest object in the service's list, which belongs to the given entity only if
    // that entity gets a 3D object. For a HomeText added after a pillar, it would be the pillar's
    // object.
    CountingObject* add(HomeEntityBase* entity)
    {
        document->addEntity(entity);
        return service->objects().empty() ? nullptr : static_cast<CountingObject*>(service->objects().back());
    }
    void engineReady() { engine->initialised.emit(); }

    Signal<void(bool, bool)> viewModeChanged;
    std::unique_ptr<HomeScene3d> service;
    std::unique_ptr<HomeDocument> document;
};

TEST_F(HomeScene3dTest, ObjectsMadeWhileOnly2dIsShownAreBuiltOnceTheEngineIsReady)
{
    CountingObject* a = add(new HomePillar);
    CountingObject* b = add(new HomePillar);
    add(new HomeText);
    ASSERT_EQ(service->objects().size(), 2u);
    EXPECT_EQ(a->builds + b->builds, 0);

    // Showing 3D is not enough by itself: the build count stays 0 until the engine reports that it
    // is ready.
    viewModeChanged.emit(true, false);
    EXPECT_EQ(a->builds, 0);
    engineReady();
    EXPECT_EQ(a->builds, 1);
    EXPECT_EQ(b->builds, 1);
    EXPECT_TRUE(service->pending().empty());
}

TEST_F(HomeScene3dTest, AnEntityAddedWhileReadyIsBuiltInsideTheAdd)
{
    viewModeChanged.emit(true, false);
    engineReady();
    CountingObject* a = add(new HomePillar);
    EXPECT_EQ(a->builds, 1);
    EXPECT_TRUE(service->pending().empty());
}

TEST_F(HomeScene3dTest, AnObjectDestroyedWhilePendingLeavesNothingBehind)
{
    auto* doomed = new HomePillar;
    add(doomed);
    CountingObject* kept = add(new HomePillar);
    // Destroyed before any build, so the object must leave both the list and the queue; a stale
    // queue entry would be reached by the engine start below.
    doomed->destroy();
    ASSERT_EQ(service->objects().size(), 1u);
    EXPECT_EQ(service->objects().front(), kept);
    viewModeChanged.emit(true, false);
    engineReady();
    EXPECT_EQ(kept->builds, 1);
}

TEST_F(HomeScene3dTest, Switching2dAnd3dNeverBuildsTwiceAndObjectsWaitWhile2dIsShown)
{
    viewModeChanged.emit(true, false);
    engineReady();
    CountingObject* a = add(new HomePillar);
    viewModeChanged.emit(false, true);
    CountingObject* b = add(new HomePillar);
    EXPECT_EQ(b->builds, 0);
    // Returning to 3D builds the waiting object without another initialised signal, and the count
    // of the first stays at 1.
    viewModeChanged.emit(true, false);
    EXPECT_EQ(a->builds, 1);
    EXPECT_EQ(b->builds, 1);
}

TEST_F(HomeScene3dTest, TheEngineStartBuildsPendingObjectsEvenWhen3dWasHiddenAgain)
{
    CountingObject* a = add(new HomePillar);
    viewModeChanged.emit(true, false);
    viewModeChanged.emit(false, true);
    engineReady();
    EXPECT_EQ(a->builds, 1);
}

TEST_F(HomeScene3dTest, FindObjectByNodeAsksTheObjectsInCreationOrder)
{
    viewModeChanged.emit(true, false);
    engineReady();
    CountingObject* a = add(new HomePillar);
    CountingObject* b = add(new HomePillar);
    // A child node created directly under the object's own, so the lookup must find the owner from
    // a descendant too.
    Ogre::SceneNode* inB = b->sceneNode()->createChildSceneNode();
    Ogre::AxisAlignedBox bounds(Ogre::Vector3(-1, -1, -1), Ogre::Vector3(1, 1, 1));
    EXPECT_EQ(service->findObjectByNode(inB, bounds), b);
    EXPECT_EQ(service->findObjectByNode(a->sceneNode(), bounds), a);

    // A fresh box, so the corner check below depends on this miss alone and not on the two
    // successful lookups above.
    Ogre::AxisAlignedBox untouched(Ogre::Vector3(-1, -1, -1), Ogre::Vector3(1, 1, 1));
    EXPECT_EQ(service->findObjectByNode(scene->getRootSceneNode(), untouched), nullptr);
    EXPECT_EQ(untouched.getMinimum(), Ogre::Vector3(-1, -1, -1));
}

} // namespace
