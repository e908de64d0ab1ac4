#include "render/HeadlessEngineFixture.h"
#include "scene3d/SceneCounts.h"
#include "scene3d/SceneObjects.h"

#include "document/contents/HomePillar.h"
#include "document/contents/HomeText.h"
#include "document/home/HomeDesignLayer.h"
#include "document/home/HomeDocument.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/TempAppDir.h"
#include "scene3d/scene/HomeScene3d.h"

#include "foundation/DeferredCallQueue.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

size_t longestChildList(const Ogre::Node* node)
{
    size_t longest = node->getChildren().size();
    for (const Ogre::Node* child : node->getChildren())
        longest = std::max(longest, longestChildList(child));
    return longest;
}

// An object whose build writes a line of log, as one whose model is missing does.
struct LoggingObject : CountingObject {
    using CountingObject::CountingObject;
    void build() override { writeLog("test object %d: no model", ++built); }
    static inline int built = 0;
};

// An object that takes a millisecond or more to build, as a wall with a window does, and
// tells in what order objects were built.
struct SlowObject : CountingObject {
    using CountingObject::CountingObject;
    void build() override
    {
        CountingObject::build();
        order.push_back(this);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    static inline std::vector<ObjectBase3d*> order;
};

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
        // Texts have no 3D object outside the test that gives them one.
        ObjectBase3d::registerCreator(8, {});
        HeadlessEngineFixture::TearDown();
    }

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

TEST_F(HomeScene3dTest, AnObjectAddedToALayerHiddenIn3dIsMadeHidden)
{
    document->createDefaults();
    document->findLayer(0)->setVisible(false, true); // the pillars' layer
    CountingObject* late = add(new HomePillar);
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(late->isVisible());
}

TEST_F(HomeScene3dTest, AnObjectDestroyedWhilePendingLeavesNothingBehind)
{
    auto* doomed = new HomePillar;
    add(doomed);
    CountingObject* kept = add(new HomePillar);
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
    viewModeChanged.emit(true, false);
    EXPECT_EQ(a->builds, 1);
    EXPECT_EQ(b->builds, 1);
}

// A design opened while only the plan shows has its objects built together when the 3D view
// first shows, after the load's summary has ended: 37,000 objects whose models were missing
// wrote a line each.
TEST_F(HomeScene3dTest, ObjectsBuiltTogetherOnceReadyLeaveAFewLinesOfLog)
{
    ObjectBase3d::registerCreator(7, [](HomeEntityBase* e) { return new LoggingObject(e); });
    const TempAppDir app;
    const int count = 200;
    for (int i = 0; i < count; ++i)
        add(new HomePillar);
    viewModeChanged.emit(true, false);
    engineReady();
    EXPECT_EQ(LoggingObject::built, count);
    const QByteArray log = readFileBytes(app.path("/appState/log.txt"));
    EXPECT_EQ(log.count("no model"), int(LogSummary::kExamples) + 1) << log.constData();
    EXPECT_TRUE(log.contains("3D build: 200 lines of the kind \"test object %d: no model\"")) << log.constData();
}

TEST_F(HomeScene3dTest, TheEngineStartBuildsPendingObjectsEvenWhen3dWasHiddenAgain)
{
    CountingObject* a = add(new HomePillar);
    viewModeChanged.emit(true, false);
    viewModeChanged.emit(false, true);
    engineReady();
    EXPECT_EQ(a->builds, 1);
}

// Clearing a design takes its objects down before any of its entities ends, so that none
// follows the others out one by one; a second document's objects stay.
TEST_F(HomeScene3dTest, ClearingADocumentEndsItsObjectsFirstAndOnlyIts)
{
    viewModeChanged.emit(true, false);
    engineReady();
    HomeDocument other;
    documentChanged.emit(&other);
    auto* pillar = new HomePillar;
    CountingObject* mine = add(pillar);
    other.addEntity(new HomePillar);
    ObjectBase3d* theirs = service->objects().back();
    bool entityWholeAtItsObjectsEnd = false;
    mine->destroyed.connect([&](DestroySender*) { entityWholeAtItsObjectsEnd = !pillar->isDestroying(); });

    document->clear();
    EXPECT_TRUE(entityWholeAtItsObjectsEnd);
    ASSERT_EQ(service->objects().size(), 1u);
    EXPECT_EQ(service->objects().front(), theirs);
    other.clear();
    EXPECT_TRUE(service->objects().empty());
}

// The engine removed a child node by its place among its parent's children cut to 16 bits:
// with every top-level object's node below the root, clearing a design of more than 65,535
// objects destroyed other objects' nodes and then used the freed ones. Every list the engine
// searches to remove a node also stays short, so that taking the design down stays linear.
TEST_F(HomeScene3dTest, SeventyThousandObjectsShownIn3dClearWithEveryNodeAndOnlyShortChildLists)
{
    viewModeChanged.emit(true, false);
    engineReady();
    Ogre::SceneNode* root = scene->getRootSceneNode();
    const size_t emptyNodes = nodesBelow(root);
    constexpr size_t Objects = 70000;
    for (size_t i = 0; i < Objects; ++i)
        document->addEntity(new HomePillar);
    ASSERT_EQ(service->objects().size(), Objects);
    EXPECT_TRUE(service->pending().empty());
    EXPECT_LT(longestChildList(root), 1000u);

    document->clear();
    EXPECT_TRUE(service->objects().empty());
    EXPECT_EQ(nodesBelow(root), emptyNodes);
}

TEST_F(HomeScene3dTest, FindObjectByNodeAsksTheObjectsInCreationOrder)
{
    viewModeChanged.emit(true, false);
    engineReady();
    CountingObject* a = add(new HomePillar);
    CountingObject* b = add(new HomePillar);
    Ogre::SceneNode* inB = b->sceneNode()->createChildSceneNode();
    Ogre::AxisAlignedBox bounds(Ogre::Vector3(-1, -1, -1), Ogre::Vector3(1, 1, 1));
    EXPECT_EQ(service->findObjectByNode(inB, bounds), b);
    EXPECT_EQ(service->findObjectByNode(a->sceneNode(), bounds), a);

    Ogre::AxisAlignedBox untouched(Ogre::Vector3(-1, -1, -1), Ogre::Vector3(1, 1, 1));
    EXPECT_EQ(service->findObjectByNode(scene->getRootSceneNode(), untouched), nullptr);
    EXPECT_EQ(untouched.getMinimum(), Ogre::Vector3(-1, -1, -1));
}

// An object hung below another object's node, as a wall holds its openings, that answers
// picks of its own nodes only when told to.
class NestedObject : public ObjectBase3d
{
public:
    NestedObject(HomeEntityBase* entity, ObjectBase3d* parent) : ObjectBase3d(entity, parent) {}
    void build() override {}
    void applyEntity(HomeEntityBase*) override {}
    ObjectBase3d* pick(Ogre::SceneNode* node, Ogre::AxisAlignedBox& bounds) override
    {
        return accepts ? ObjectBase3d::pick(node, bounds) : nullptr;
    }
    bool accepts = true;
};

TEST_F(HomeScene3dTest, FindObjectByNodeAsksTheOwnersOnTheNodesPathInCreationOrder)
{
    viewModeChanged.emit(true, false);
    engineReady();
    // Texts become objects nested in the first pillar's object.
    CountingObject* outer = add(new HomePillar);
    const auto addText = [this] {
        document->addEntity(new HomeText);
        return static_cast<NestedObject*>(service->objects().back());
    };
    ObjectBase3d::registerCreator(8, [outer](HomeEntityBase* e) { return new NestedObject(e, outer); });
    NestedObject* inner = addText();
    CountingObject* other = add(new HomePillar);
    ASSERT_EQ(service->objects().size(), 3u);
    Ogre::SceneNode* deep = inner->sceneNode()->createChildSceneNode()->createChildSceneNode();
    Ogre::AxisAlignedBox bounds;

    // The earlier object accepts nodes of the later one below it.
    EXPECT_EQ(service->findObjectByNode(deep, bounds), outer);
    EXPECT_EQ(service->findObjectByNode(other->sceneNode(), bounds), other);

    // An owner that declines passes the pick on to the next one up the path.
    ObjectBase3d::registerCreator(8, [other](HomeEntityBase* e) { return new NestedObject(e, other); });
    NestedObject* declining = addText();
    declining->accepts = false;
    Ogre::SceneNode* inDeclining = declining->sceneNode()->createChildSceneNode();
    EXPECT_EQ(service->findObjectByNode(inDeclining, bounds), other);

    // Nested objects go before the ones whose nodes hold theirs, as a wall ends its openings.
    declining->entity()->destroy();
    inner->entity()->destroy();
}

} // namespace

// A design waiting for the 3D view is built a slice at a time, one slice per application tick,
// so that the event loop runs between them: the first slice builds its least number of
// objects (each slow, so the slice's time is spent by then), the rest follow in creation order
// on later ticks, each object once.
class HomeScene3dSlicesTest : public HomeScene3dTest
{
protected:
    void SetUp() override
    {
        HomeScene3dTest::SetUp();
        ObjectBase3d::registerCreator(7, [](HomeEntityBase* e) { return new SlowObject(e); });
        SlowObject::order.clear();
        DeferredCallQueue::run();
        for (std::size_t i = 0; i < Objects; ++i)
            add(new HomePillar);
        created = service->objects();
    }
    std::size_t built() const { return SlowObject::order.size(); }

    static constexpr std::size_t Objects = HomeScene3d::kSliceObjects * 2 + 40;
    std::vector<ObjectBase3d*> created;
};

TEST_F(HomeScene3dSlicesTest, ObjectsWaitingForTheViewAreBuiltInSlicesAcrossTicksInCreationOrder)
{
    viewModeChanged.emit(true, false);
    engineReady();
    EXPECT_EQ(built(), HomeScene3d::kSliceObjects);
    EXPECT_TRUE(service->isBuilding());
    EXPECT_EQ(service->pending().size(), Objects - HomeScene3d::kSliceObjects);

    int ticks = 0;
    while (service->isBuilding() && ticks < 100) {
        DeferredCallQueue::run();
        ++ticks;
    }
    EXPECT_GE(ticks, 1);
    EXPECT_FALSE(service->isBuilding());
    EXPECT_EQ(SlowObject::order, created);
    for (ObjectBase3d* object : created)
        EXPECT_EQ(static_cast<SlowObject*>(object)->builds, 1);
}

TEST_F(HomeScene3dSlicesTest, FinishBuildingBuildsTheRestAtOnceAndTheTicksAfterBuildNothing)
{
    viewModeChanged.emit(true, false);
    engineReady();
    service->finishBuilding();
    EXPECT_FALSE(service->isBuilding());
    EXPECT_EQ(SlowObject::order, created);
    DeferredCallQueue::run();
    EXPECT_EQ(built(), Objects);
}

// What the user does while the design is being built: the objects of entities removed (an
// undone add, a delete) are never built, an entity added is built at once, hiding the view
// holds the rest until it shows again, and clearing the design leaves nothing to build.
TEST_F(HomeScene3dSlicesTest, EditsHidingAndClearingWhileBuilding)
{
    viewModeChanged.emit(true, false);
    engineReady();
    HomeEntityBase* doomed = created.back()->entity();
    doomed->destroy();
    CountingObject* late = add(new HomePillar);
    EXPECT_EQ(late->builds, 1);

    viewModeChanged.emit(false, true);
    DeferredCallQueue::run();
    EXPECT_EQ(built(), HomeScene3d::kSliceObjects + 1);
    EXPECT_FALSE(service->pending().empty());

    viewModeChanged.emit(true, false);
    service->finishBuilding();
    EXPECT_EQ(built(), Objects); // the removed one left out, the late one counted
    EXPECT_EQ(std::count(SlowObject::order.begin(), SlowObject::order.end(), late), 1);

    viewModeChanged.emit(false, true);
    for (std::size_t i = 0; i < Objects; ++i)
        add(new HomePillar);
    viewModeChanged.emit(true, false);
    ASSERT_TRUE(service->isBuilding());
    document->clear();
    EXPECT_TRUE(service->pending().empty());
    EXPECT_TRUE(service->objects().empty());
    DeferredCallQueue::run();
}

// A slice posted for the next tick finds the service gone: it does nothing.
TEST_F(HomeScene3dSlicesTest, ASliceLeftPostedWhenTheServiceEndsDoesNothing)
{
    viewModeChanged.emit(true, false);
    engineReady();
    ASSERT_TRUE(service->isBuilding());
    service.reset();
    DeferredCallQueue::run();
    EXPECT_EQ(built(), HomeScene3d::kSliceObjects);
    service = std::make_unique<HomeScene3d>(&viewModeChanged);
}
