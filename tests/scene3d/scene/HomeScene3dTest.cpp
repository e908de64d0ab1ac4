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
#include "foundation/TickSlices.h"
#include "support/ManualClock.h"

#include <algorithm>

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

// An object that takes a millisecond of the slices' clock to build, as a wall with a window
// does, and tells in what order objects were built.
struct SlowObject : CountingObject {
    using CountingObject::CountingObject;
    void build() override
    {
        CountingObject::build();
        order.push_back(this);
        clock.advanceClock(0.001);
    }
    static inline std::vector<ObjectBase3d*> order;
    static inline ManualClock clock;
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
    // The engine announces its window; the build's first slice runs at the tick after.
    void engineReady()
    {
        engine->initialised.emit();
        DeferredCallQueue::run();
    }

    Signal<void(bool, bool)> viewModeChanged;
    std::unique_ptr<HomeScene3d> service;
    std::unique_ptr<HomeDocument> document;
};

// The entity's object, or null.
CountingObject* objectOf(const HomeScene3d& service, const HomeEntityBase* entity)
{
    for (ObjectBase3d* object : service.objects()) {
        if (object->entity() == entity)
            return static_cast<CountingObject*>(object);
    }
    return nullptr;
}

TEST_F(HomeScene3dTest, EntitiesAddedWhileOnly2dIsShownGetTheirObjectsOnceTheEngineIsReady)
{
    auto* a = new HomePillar;
    auto* b = new HomePillar;
    add(a);
    add(b);
    add(new HomeText);
    EXPECT_TRUE(service->objects().empty());
    EXPECT_EQ(service->waiting(), 3u);

    viewModeChanged.emit(true, false);
    EXPECT_TRUE(service->objects().empty());
    engineReady();
    ASSERT_EQ(service->objects().size(), 2u); // texts have no object
    EXPECT_EQ(objectOf(*service, a)->builds, 1);
    EXPECT_EQ(objectOf(*service, b)->builds, 1);
    EXPECT_EQ(service->waiting(), 0u);
}

TEST_F(HomeScene3dTest, AnEntityAddedWhileReadyIsBuiltInsideTheAdd)
{
    viewModeChanged.emit(true, false);
    engineReady();
    CountingObject* a = add(new HomePillar);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->builds, 1);
    EXPECT_EQ(service->waiting(), 0u);
}

TEST_F(HomeScene3dTest, AnObjectAddedToALayerHiddenIn3dIsMadeHidden)
{
    document->createDefaults();
    document->findLayer(0)->setVisible(false, true); // the pillars' layer
    auto* waited = new HomePillar;
    add(waited);
    viewModeChanged.emit(true, false);
    engineReady();
    CountingObject* late = add(new HomePillar);
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(late->isVisible());
    ASSERT_NE(objectOf(*service, waited), nullptr);
    EXPECT_FALSE(objectOf(*service, waited)->isVisible());
}

TEST_F(HomeScene3dTest, AnEntityDestroyedWhileWaitingGetsNoObject)
{
    auto* doomed = new HomePillar;
    auto* kept = new HomePillar;
    add(doomed);
    add(kept);
    doomed->destroy();
    viewModeChanged.emit(true, false);
    engineReady();
    ASSERT_EQ(service->objects().size(), 1u);
    EXPECT_EQ(service->objects().front()->entity(), kept);
    EXPECT_EQ(objectOf(*service, kept)->builds, 1);
}

TEST_F(HomeScene3dTest, Switching2dAnd3dNeverBuildsTwiceAndEntitiesWaitWhile2dIsShown)
{
    viewModeChanged.emit(true, false);
    engineReady();
    CountingObject* a = add(new HomePillar);
    viewModeChanged.emit(false, true);
    auto* b = new HomePillar;
    add(b);
    EXPECT_EQ(objectOf(*service, b), nullptr);
    viewModeChanged.emit(true, false);
    DeferredCallQueue::run();
    EXPECT_EQ(a->builds, 1);
    ASSERT_NE(objectOf(*service, b), nullptr);
    EXPECT_EQ(objectOf(*service, b)->builds, 1);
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

TEST_F(HomeScene3dTest, TheEngineStartBuildsWaitingEntitiesEvenWhen3dWasHiddenAgain)
{
    auto* a = new HomePillar;
    add(a);
    viewModeChanged.emit(true, false);
    viewModeChanged.emit(false, true);
    engineReady();
    ASSERT_NE(objectOf(*service, a), nullptr);
    EXPECT_EQ(objectOf(*service, a)->builds, 1);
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
    EXPECT_EQ(service->waiting(), 0u);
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
// objects (each slow, so the slice's time is spent by then), the rest follow in the order the
// entities came on later ticks, each object once.
class HomeScene3dSlicesTest : public HomeScene3dTest
{
protected:
    void SetUp() override
    {
        HomeScene3dTest::SetUp();
        ObjectBase3d::registerCreator(7, [](HomeEntityBase* e) { return new SlowObject(e); });
        SlowObject::order.clear();
        TickSlices::setClock([] { return SlowObject::clock.now; });
        DeferredCallQueue::run();
        for (std::size_t i = 0; i < Objects; ++i) {
            entities.push_back(new HomePillar);
            add(entities.back());
        }
    }
    void TearDown() override
    {
        HomeScene3dTest::TearDown();
        TickSlices::setClock({});
    }
    std::size_t built() const { return SlowObject::order.size(); }
    // The entities of the objects built, in the order they were built.
    std::vector<HomeEntityBase*> builtEntities() const
    {
        std::vector<HomeEntityBase*> out;
        for (ObjectBase3d* object : SlowObject::order)
            out.push_back(object->entity());
        return out;
    }
    void tickUntilBuilt()
    {
        for (int ticks = 0; service->isBuilding() && ticks < 1000; ++ticks)
            DeferredCallQueue::run();
    }

    static constexpr std::size_t Objects = TickSlices::kLeastUnits * 2 + 40;
    std::vector<HomeEntityBase*> entities;
};

TEST_F(HomeScene3dSlicesTest, EntitiesWaitingForTheViewAreBuiltInSlicesAcrossTicksInTheOrderTheyCame)
{
    viewModeChanged.emit(true, false);
    engineReady();
    EXPECT_EQ(built(), TickSlices::kLeastUnits);
    EXPECT_TRUE(service->isBuilding());
    EXPECT_EQ(service->waiting(), Objects - TickSlices::kLeastUnits);

    DeferredCallQueue::run();
    EXPECT_GT(built(), TickSlices::kLeastUnits);
    tickUntilBuilt();
    EXPECT_FALSE(service->isBuilding());
    EXPECT_EQ(builtEntities(), entities);
    for (ObjectBase3d* object : service->objects())
        EXPECT_EQ(static_cast<SlowObject*>(object)->builds, 1);
}

TEST_F(HomeScene3dSlicesTest, FinishBuildingBuildsTheRestAtOnceAndTheTicksAfterBuildNothing)
{
    viewModeChanged.emit(true, false);
    engineReady();
    service->finishBuilding();
    EXPECT_FALSE(service->isBuilding());
    EXPECT_EQ(builtEntities(), entities);
    DeferredCallQueue::run();
    EXPECT_EQ(built(), Objects);
}

// A design opened while the 3D view shows: its entities wait while the load adds them, and
// their objects come in slices after it, as when the view first shows.
TEST_F(HomeScene3dSlicesTest, ALoadWhileTheViewShowsHasItsObjectsBuiltInSlicesAfterIt)
{
    viewModeChanged.emit(true, false);
    engineReady();
    service->finishBuilding();
    SlowObject::order.clear();
    document->loading.emit(document.get(), true);
    std::vector<HomeEntityBase*> loaded;
    for (std::size_t i = 0; i < Objects; ++i) {
        loaded.push_back(new HomePillar);
        add(loaded.back());
    }
    EXPECT_EQ(built(), 0u);
    document->loading.emit(document.get(), false);
    // Nothing inside the load's announcement: the first slice comes with the next tick.
    EXPECT_EQ(built(), 0u);
    DeferredCallQueue::run();
    EXPECT_EQ(built(), TickSlices::kLeastUnits);
    tickUntilBuilt();
    EXPECT_EQ(builtEntities(), loaded);
}

// What the user does while the design is being built: the entities removed (an undone add, a
// delete) get no object, an entity added is built at once, showing the plan alone lets the
// build go on, and clearing the design leaves nothing to build.
TEST_F(HomeScene3dSlicesTest, EditsHidingAndClearingWhileBuilding)
{
    viewModeChanged.emit(true, false);
    engineReady();
    HomeEntityBase* doomed = entities.back();
    entities.pop_back();
    doomed->destroy();
    auto* late = new HomePillar;
    add(late);
    ASSERT_NE(objectOf(*service, late), nullptr);
    EXPECT_EQ(objectOf(*service, late)->builds, 1);

    viewModeChanged.emit(false, true);
    tickUntilBuilt();
    EXPECT_EQ(built(), Objects); // the removed one left out, the late one counted
    entities.insert(entities.begin() + TickSlices::kLeastUnits, late);
    EXPECT_EQ(builtEntities(), entities);

    for (std::size_t i = 0; i < Objects; ++i)
        add(new HomePillar);
    viewModeChanged.emit(true, false);
    ASSERT_TRUE(service->isBuilding());
    document->clear();
    EXPECT_EQ(service->waiting(), 0u);
    EXPECT_TRUE(service->objects().empty());
    DeferredCallQueue::run();
    EXPECT_FALSE(service->isBuilding());
}

// A slice posted for the next tick finds the service gone: it builds nothing.
TEST_F(HomeScene3dSlicesTest, ASliceLeftPostedWhenTheServiceEndsDoesNothing)
{
    viewModeChanged.emit(true, false);
    engineReady();
    ASSERT_TRUE(service->isBuilding());
    service.reset();
    DeferredCallQueue::run();
    EXPECT_EQ(built(), TickSlices::kLeastUnits);
    service = std::make_unique<HomeScene3d>(&viewModeChanged);
}
