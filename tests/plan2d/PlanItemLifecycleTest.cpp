#include "PlanFixture.h"
#include "PlanItems.h"
#include "PlanSamples.h"

#include "foundation/DeferredCallQueue.h"
#include "foundation/TickSlices.h"
#include "foundation/WeakRef.h"
#include "plan2d/PlanItemRegistration.h"
#include "plan2d/items/QPillarGraphicsItem.h"
#include "plan2d/items/QWallGraphicsItem.h"

#include "support/ManualClock.h"

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>

using namespace PlanSamples;

namespace {

// While it lives, walls get plan items that count their layouts.
class CountedWallLayouts {
public:
    CountedWallLayouts()
    {
        QBaseHomeGraphicsItem::registerItemFactory(HomeWall::kTypeId, [this](HomeEntityBase* entity, QGraphicsScene* scene) {
            return new Item(scene, static_cast<HomeWall*>(entity), &count);
        });
    }
    ~CountedWallLayouts() { registerPlanItems(); }

    int count = 0;

private:
    class Item : public QWallGraphicsItem {
    public:
        Item(QGraphicsScene* scene, HomeWall* wall, int* layouts) : QWallGraphicsItem(scene, wall), m_layouts(layouts) {}
        void updateFromEntity() override
        {
            ++*m_layouts;
            QWallGraphicsItem::updateFromEntity();
        }

    private:
        int* m_layouts;
    };
};

// While it lives, pillars get plan items that take a millisecond of the slices' clock each to
// make, so that a slice's least time is spent before its least units are done, and that note
// the order of their pillars.
class SlowPillarItems {
public:
    SlowPillarItems()
    {
        TickSlices::setClock([this] { return clock.now; });
        QBaseHomeGraphicsItem::registerItemFactory(HomePillar::kTypeId, [this](HomeEntityBase* entity, QGraphicsScene* scene) {
            clock.advanceClock(0.001);
            made.push_back(entity);
            return new QPillarGraphicsItem(nullptr, scene, static_cast<HomePillar*>(entity));
        });
    }
    ~SlowPillarItems()
    {
        registerPlanItems();
        TickSlices::setClock({});
    }

    std::vector<HomeEntityBase*> made;
    ManualClock clock;
};

} // namespace

class PlanItemLifecycleTest : public PlanFixture {
protected:
    // One entity of every kind that has a plan item.
    std::vector<HomeEntityBase*> addOneOfEach()
    {
        HomeWall* wall = addWall({0, 0}, {4, 0});
        return {wall,
                addDoor(wall, 0.5f),
                addWindow(wall, 2),
                addArea({{0, 0}, {4, 0}, {4, 3}}),
                addObject({2, 1}),
                addText({1, 2}, QStringLiteral("客厅")),
                addPillar({3.5f, 2.5f}),
                addLamp<HomeLampLight>({1, 1}),
                addLamp<HomePointLight>({2, 2}),
                addCeiling({2, 2}, {1, 1}),
                addRule({0, -1}, {4, -1})};
    }
};

TEST_F(PlanItemLifecycleTest, EveryEntityGetsExactlyOneItem)
{
    for (HomeEntityBase* entity : addOneOfEach()) {
        EXPECT_EQ(itemsOf(scene(), entity).size(), 1u) << entity->className();
        QBaseHomeGraphicsItem* item = itemOf(scene(), entity);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isVisible());
        EXPECT_EQ(item->zValue(), entity->zValue()) << entity->className();
    }
}

TEST_F(PlanItemLifecycleTest, EntitiesWithoutAPictureGetNone)
{
    const int before = scene()->items().size();
    doc()->clear();
    doc()->createDefaults(); // the environment and the layers are announced too
    EXPECT_EQ(scene()->items().size(), before);
}

TEST_F(PlanItemLifecycleTest, ItemHidesWithAliveAndVisibility)
{
    for (HomeEntityBase* entity : addOneOfEach()) {
        QBaseHomeGraphicsItem* item = itemOf(scene(), entity);
        ASSERT_NE(item, nullptr);
        entity->setAlive(false);
        EXPECT_FALSE(item->isVisible()) << entity->className();
        entity->setAlive(true);
        EXPECT_TRUE(item->isVisible()) << entity->className();
        entity->setVisible(false, false);
        EXPECT_FALSE(item->isVisible()) << entity->className();
        entity->setAlive(false);
        entity->setAlive(true);
        EXPECT_FALSE(item->isVisible()) << "alive but hidden in 2D: " << entity->className();
        entity->setVisible(true, true);
        EXPECT_FALSE(item->isVisible()) << "3D visibility does not count: " << entity->className();
        entity->setVisible(true, false);
        EXPECT_TRUE(item->isVisible()) << entity->className();
    }
}

TEST_F(PlanItemLifecycleTest, ItemRestacksWithItsZOffset)
{
    for (HomeEntityBase* entity : addOneOfEach()) {
        QBaseHomeGraphicsItem* item = itemOf(scene(), entity);
        ASSERT_NE(item, nullptr);
        entity->setZOffset(0.25f);
        EXPECT_EQ(item->zValue(), entity->typeZLevel() + 0.25) << entity->className();
    }
}

TEST_F(PlanItemLifecycleTest, ItemGoesWithItsEntity)
{
    const int empty = scene()->items().size();
    std::vector<HomeEntityBase*> entities = addOneOfEach();
    // Openings end with their wall; every other entity by itself.
    for (auto it = entities.rbegin(); it != entities.rend(); ++it) {
        WeakRef<HomeEntityBase> entity(*it);
        ASSERT_EQ(itemsOf(scene(), entity.get()).size(), 1u);
        const auto* raw = entity.get();
        entity->destroy();
        EXPECT_TRUE(itemsOf(scene(), raw).empty());
    }
    EXPECT_EQ(scene()->items().size(), empty);
}

TEST_F(PlanItemLifecycleTest, ClearingTheDocumentRemovesEveryItem)
{
    const int empty = scene()->items().size();
    addOneOfEach();
    addOneOfEach();
    doc()->clear();
    EXPECT_EQ(scene()->items().size(), empty);

    // The scene still follows the document afterwards.
    doc()->createDefaults();
    HomeWall* wall = addWall({0, 0}, {1, 0});
    EXPECT_NE(itemOf(scene(), wall), nullptr);
}

// Something may end an entity between two units of the plan's teardown: its item went with it,
// and the teardown passes over it rather than deleting it again.
TEST_F(PlanItemLifecycleTest, AnEntityEndingWhileThePlanIsTakenDownTakesItsItemAlong)
{
    const int empty = scene()->items().size();
    addOneOfEach();
    HomePillar* ending = addPillar({5, 5});
    addOneOfEach();
    doc()->startClear({});
    const HomeEntityBase* raw = ending;
    ending->destroy();
    EXPECT_TRUE(itemsOf(scene(), raw).empty());
    doc()->clear();
    EXPECT_EQ(scene()->items().size(), empty);
}

// Every wall ending while the document clears used to lay the walls joined to it out again,
// each at a cost that grows with the scene: closing a large plan took seconds.
TEST_F(PlanItemLifecycleTest, ClearingLaysNoWallOutAgain)
{
    CountedWallLayouts layouts;
    const int empty = scene()->items().size();
    SmallPlan plan = addSmallPlan();
    addSmallPlan();
    // One wall deleted alone still redraws the two it was joined to.
    layouts.count = 0;
    plan.walls[0]->destroy();
    EXPECT_EQ(layouts.count, 2);

    layouts.count = 0;
    doc()->clear();
    EXPECT_EQ(layouts.count, 0);
    EXPECT_EQ(scene()->items().size(), empty);
}

TEST_F(PlanItemLifecycleTest, SceneGoneBeforeTheDocumentLeavesNoListener)
{
    HomeWall* wall = addWall({0, 0}, {3, 0});
    ASSERT_FALSE(doc()->entityAdded.isEmpty());
    ASSERT_FALSE(wall->geometryChanged.isEmpty());
    driver.reset(); // the view and its scene
    // Neither the scene nor the wall's item may still be called by the document.
    EXPECT_TRUE(doc()->entityAdded.isEmpty());
    EXPECT_TRUE(wall->geometryChanged.isEmpty());
    EXPECT_TRUE(wall->aliveChanged.isEmpty());
    EXPECT_TRUE(wall->visible2dChanged.isEmpty());
    EXPECT_TRUE(wall->zChanged.isEmpty());
    wall->setPosition2({4, 0});
    addWall({0, 0}, {0, 2});
    wall->destroy();
}

// A design read from a file gets its plan items after the load, a slice per application tick
// in the order its entities came, so that the event loop runs between the slices. An entity
// added meanwhile has the items still to come made first (they stack in that order), one gone
// before its turn gets none, and clearing the design drops what still waits.
TEST_F(PlanItemLifecycleTest, ALoadsItemsComeInSlicesAfterItInTheOrderTheEntitiesCame)
{
    SlowPillarItems items;
    DeferredCallQueue::run();
    const auto load = [&] {
        std::vector<HomeEntityBase*> loaded;
        doc()->loading.emit(doc(), true);
        for (int i = 0; i < int(TickSlices::kLeastUnits) * 2 + 40; ++i)
            loaded.push_back(addPillar({float(i % 50), float(i / 50)}));
        EXPECT_TRUE(items.made.empty());
        doc()->loading.emit(doc(), false);
        EXPECT_TRUE(items.made.empty());
        DeferredCallQueue::run();
        EXPECT_EQ(items.made.size(), TickSlices::kLeastUnits);
        EXPECT_TRUE(scene()->isMakingItems());
        return loaded;
    };
    std::vector<HomeEntityBase*> loaded = load();
    loaded.back()->destroy();
    loaded.pop_back();
    loaded.push_back(addPillar({-1, -1}));
    EXPECT_FALSE(scene()->isMakingItems());
    EXPECT_EQ(items.made, loaded);
    for (HomeEntityBase* entity : loaded)
        EXPECT_EQ(itemsOf(scene(), entity).size(), 1u);

    doc()->clear();
    items.made.clear();
    const int empty = scene()->items().size();
    load();
    doc()->clear();
    EXPECT_FALSE(scene()->isMakingItems());
    DeferredCallQueue::run();
    EXPECT_EQ(items.made.size(), TickSlices::kLeastUnits);
    EXPECT_EQ(scene()->items().size(), empty);
}

// Each slice of a load's items marks their places, and a paint after it would be clipped to
// as many rectangles, through which a smoothed line costs many times what it costs through
// one: while the items come the view repaints whole, and once they are in, a change repaints
// its own place again.
TEST_F(PlanItemLifecycleTest, WhileALoadsItemsComeTheViewRepaintsWhole)
{
    struct Paints : QObject {
        std::vector<QRegion> regions;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                regions.push_back(static_cast<QPaintEvent*>(event)->region());
            return false;
        }
    } paints;
    view()->viewport()->installEventFilter(&paints);
    SlowPillarItems items;
    DeferredCallQueue::run();
    QApplication::processEvents();
    doc()->loading.emit(doc(), true);
    for (int i = 0; i < int(TickSlices::kLeastUnits) * 3; ++i)
        addPillar({float(i % 24) * 0.25f, float(i / 24) * 0.125f});
    doc()->loading.emit(doc(), false);
    paints.regions.clear();
    while (TickSlices::isWorking()) {
        DeferredCallQueue::run();
        QApplication::processEvents();
    }
    const QRegion whole(view()->viewport()->rect());
    ASSERT_GE(paints.regions.size(), 2u);
    for (const QRegion& region : paints.regions)
        EXPECT_EQ(region, whole);

    paints.regions.clear();
    const QPointF place = view()->QGraphicsView::mapToScene(view()->viewport()->rect().center());
    scene()->update(QRectF(place, QSizeF(5, 5)));
    QApplication::processEvents();
    ASSERT_FALSE(paints.regions.empty());
    EXPECT_LT(paints.regions.back().boundingRect().width(), whole.boundingRect().width() / 4);
    view()->viewport()->removeEventFilter(&paints);
}
