/*
 * Checks how a set of plan entities answers point and rectangle queries, by class mask, height,
 * visibility and membership. Each test fills the fixture's pick set through its add helper, which
 * also records the entity for destruction after the test. Unless a test gives other corners, the
 * boxes coincide and hold the common test point, so mask, z value and state decide the result, not
 * position.
 */
#include "document/DesignTestEntities.h"

#include "document/home/I2DSceneManager.h"

#include "foundation/geometry/Box2d.h"

#include <gtest/gtest.h>
#include <list>

namespace {

// Entities made here, not in a document: the pick set works on any home entity.
template <class T> T* boxEntity(const Vector2& min, const Vector2& max)
{
    auto* entity = new T;
    entity->setCorners(min, max);
    return entity;
}

// Answers hit tests with another entity, the way an opening can stand for its wall.
class TestProxy : public TestItem {
public:
    HomeEntityBase* answer = nullptr;
    HomeEntityBase* hitTest(const Vector2& point) override
    {
        // The item's own box still decides whether the point hits; a null answer makes even a hit
        // count as a miss.
        return TestItem::hitTest(point) ? answer : nullptr;
    }
};

class PickSetTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the pick set still exists while its
    // entities go. A test that destroys an entity itself must first take it out of the owned list,
    // or it is destroyed twice here.
    void TearDown() override
    {
        for (HomeEntityBase* entity : owned)
            entity->destroy();
    }
    template <class T> T* add(const Vector2& min = {0, 0}, const Vector2& max = {2, 2})
    {
        T* entity = boxEntity<T>(min, max);
        owned.push_back(entity);
        pickSet.addEntity(entity);
        return entity;
    }

    I2DSceneManager pickSet;
    std::vector<HomeEntityBase*> owned;
};

const Vector2 kInside(1, 1);

} // namespace

TEST_F(PickSetTest, TheMaskChoosesTheClasses)
{
    TestWall* wall = add<TestWall>();
    TestItem* item = add<TestItem>();
    wall->setZOffset(5); // above the item, so the mask alone decides below

    struct Case {
        int mask;
        HomeEntityBase* expected;
    };
    // Bit 1 selects walls and bit 8 items; -1 sets all bits, so the higher wall wins. 2 | 4 is 6,
    // which shares no bit with either class.
    const Case cases[] = {{1, wall}, {8, item}, {-1, wall}, {0, nullptr}, {2 | 4, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(pickSet.pick(kInside, c.mask), c.expected) << c.mask;
}

TEST_F(PickSetTest, TheHighestZValueWinsAndTiesGoToTheLastAdded)
{
    TestWall* wall = add<TestWall>(); // z level 1
    TestItem* lower = add<TestItem>(); // z level 3
    EXPECT_EQ(pickSet.pick(kInside, -1), lower);

    TestItem* upper = add<TestItem>();
    EXPECT_EQ(pickSet.pick(kInside, -1), upper);

    // The offset adds to the class level: 3 + 0.5 beats the other item's 3, and later the wall's 1
    // + 10 beats 3.5.
    lower->setZOffset(0.5f); // brought to front
    EXPECT_EQ(pickSet.pick(kInside, -1), lower);
    wall->setZOffset(10);
    EXPECT_EQ(pickSet.pick(kInside, -1), wall);
    EXPECT_EQ(pickSet.pick(Vector2(5, 5), -1), nullptr);
}

TEST_F(PickSetTest, DeletedAndHiddenEntitiesAreSkippedButPreviewsAreNot)
{
    TestItem* below = add<TestItem>();
    TestItem* above = add<TestItem>();
    above->setZOffset(1);

    above->setAlive(false);
    EXPECT_EQ(pickSet.pick(kInside, -1), below);
    above->setAlive(true);
    above->setVisible(false, false);
    EXPECT_EQ(pickSet.pick(kInside, -1), below);
    above->setVisible(false, true); // hidden in 3D only: still in the plan
    above->setVisible(true, false);
    above->setPreview(true);
    EXPECT_EQ(pickSet.pick(kInside, -1), above);
}

TEST_F(PickSetTest, AHitTestMayAnswerWithAnotherEntity)
{
    TestWall* wall = add<TestWall>({10, 10}, {11, 11});
    TestProxy* proxy = add<TestProxy>();
    // The wall lies away from the point and its class bit is 1, not 8, so the mask and the hit
    // apply to the proxy, not to its answer.
    proxy->answer = wall;
    EXPECT_EQ(pickSet.pick(kInside, 8), wall);
}

TEST_F(PickSetTest, RectanglePickingAppendsOverlappingMembers)
{
    TestItem* near = add<TestItem>({0, 0}, {2, 2});
    add<TestItem>({10, 10}, {12, 12});
    TestWall* wall = add<TestWall>({1, 1}, {3, 3});
    add<TestItem>({1, 1}, {2, 2})->setAlive(false);
    auto* pointless = new TestPointless; // zero rectangle at the origin
    owned.push_back(pointless);
    pickSet.addEntity(pointless);

    // The null entry put in beforehand must survive, which shows that picking appends to the list
    // instead of clearing it. Both lists are sorted because the order of results is not part of
    // the check.
    std::list<HomeEntityBase*> out{nullptr};
    pickSet.pickInRect(out, Box2d(Vector2(-1, -1), Vector2(1.5f, 1.5f)), -1);
    out.sort();
    std::list<HomeEntityBase*> expected{nullptr, near, wall};
    expected.sort();
    EXPECT_EQ(out, expected);

    std::list<HomeEntityBase*> walls;
    pickSet.pickInRect(walls, Box2d(Vector2(-1, -1), Vector2(1.5f, 1.5f)), 1);
    EXPECT_EQ(walls, std::list<HomeEntityBase*>{wall});
}

TEST_F(PickSetTest, ADestroyedOrRemovedEntityIsNoLongerFound)
{
    TestItem* item = add<TestItem>();
    pickSet.addEntity(item); // a second add changes nothing
    TestWall* wall = add<TestWall>();
    TestItem* kept = add<TestItem>({10, 10}, {12, 12});

    // The item was added first, so it is the front entry.
    owned.erase(owned.begin());
    item->destroy();
    pickSet.removeEntity(wall);
    pickSet.removeEntity(wall);

    EXPECT_EQ(pickSet.pick(kInside, -1), nullptr);
    std::list<HomeEntityBase*> out;
    pickSet.pickInRect(out, Box2d(Vector2(-5, -5), Vector2(5, 5)), -1);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(pickSet.contains(wall));
    EXPECT_EQ(pickSet.pick(Vector2(11, 11), -1), kept);
    kept->destroy();
    owned.pop_back();
    EXPECT_FALSE(pickSet.contains(kept));
}
