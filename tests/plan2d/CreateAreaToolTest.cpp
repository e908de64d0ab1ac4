/*
 * Drives the room drawing tool with simulated pointer and key input and checks the rooms, wall
 * links, tips and undo steps that come of it. A test adds its walls, starts the tool, then clicks
 * in plan metres; the room being drawn is read through areaInProgress() and finished ones through
 * the document. The first click records two undo steps, the room and its first corner, and each
 * further corner records one, which is the sum behind the undo counts checked here.
 */
#include "PlanSamples.h"
#include "WallToolFixture.h"

#include "plan2d/QOpTip.h"
#include "plan2d/tools/CreateAreaHandler.h"
#include "plan2d/tools/ToolTexts.h"

#include <QGraphicsPolygonItem>

namespace {

class CreateAreaToolTest : public WallToolFixture {
protected:
    void TearDown() override
    {
        // The tool is a member of this fixture, so it is taken off the view service before the
        // base class starts its own teardown.
        viewService.clearHandlers();
        WallToolFixture::TearDown();
    }

    // The tool takes the walls there are when it starts.
    void start() { tool.install(); }

    // A hidden tip reads as an empty string, so comparing with QString() checks that nothing is
    // shown.
    QString tip() const { return view()->tip()->isVisible() ? view()->tip()->tipText() : QString(); }

    void rightClickAt(const Vector2& at)
    {
        driver->move(at);
        driver->click(at, Qt::RightButton);
    }

    // Keeps the polygon's order, so the result can be compared index by index with the points
    // clicked.
    static std::vector<Vector2> corners(const HomeArea* area)
    {
        std::vector<Vector2> positions;
        for (const HomeAreaPoint* point : area->getPolygon())
            positions.push_back(point->position());
        return positions;
    }

    // The cast rests on the type id passed to collectEntities(), which limits the list to rooms.
    static std::vector<HomeArea*> documentAreas()
    {
        std::vector<HomeEntityBase*> entities;
        doc()->collectEntities(entities, HomeArea::kTypeId);
        std::vector<HomeArea*> areas;
        for (HomeEntityBase* entity : entities)
            areas.push_back(static_cast<HomeArea*>(entity));
        return areas;
    }

    CreateAreaHandler tool;
};

TEST_F(CreateAreaToolTest, FourCornersAndARightPressMakeARoom)
{
    start();
    const std::vector<Vector2> points = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    for (const Vector2& point : points)
        clickAt(point);
    // Taken before the right press, because the tool lets go of the room when it ends; the
    // document must then hold this same object, not a copy.
    HomeArea* area = tool.areaInProgress();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(tool.polygonOutline()->isVisible());
    rightClickAt({2, 5});

    EXPECT_EQ(tool.areaInProgress(), nullptr);
    EXPECT_FALSE(tool.polygonOutline()->isVisible());
    ASSERT_EQ(documentAreas(), std::vector<HomeArea*>{area});
    EXPECT_FALSE(area->isPreview());
    EXPECT_NEAR(area->getArea(), 12, 1e-3);
    const std::vector<Vector2> placed = corners(area);
    ASSERT_EQ(placed.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_PLAN_NEAR(placed[i], points[i]);
    // The room and each corner are steps of their own: undo takes the corners off one by one.
    EXPECT_EQ(commands.undoCount(), 5);
    commands.undo();
    EXPECT_EQ(area->getPolygon().size(), 3u);
    EXPECT_TRUE(area->isAlive());
}

TEST_F(CreateAreaToolTest, CornerNearAWallEndLandsOnItAndFollowsIt)
{
    struct Case {
        Vector2 pointer;
        bool linked;
    };
    // 10 scene units (pixels at this zoom) are 0.1429 m.
    const Case cases[] = {{{0.1f, 0.05f}, true}, {{-9 / 70.0f, 0}, true}, {{11 / 70.0f, 0}, false}};
    // At 70 pixels to the metre the first pointer is about 7.8 pixels from the wall end and the
    // second 9, so both link; the third, at 11, stays free.
    for (const Case& c : cases) {
        doc()->clear();
        HomeWall* wall = PlanSamples::addWall({0, 0}, {0, 3});
        start();
        driver->move(c.pointer);
        EXPECT_EQ(tip(), c.linked ? textJoinTip() : QString());
        driver->click(c.pointer);
        HomeArea* area = tool.areaInProgress();
        ASSERT_NE(area, nullptr);
        HomeAreaPoint* corner = area->getPolygon().front();
        EXPECT_EQ(corner->getLinkWall(), c.linked ? wall : nullptr);
        EXPECT_PLAN_NEAR(corner->position(), c.linked ? Vector2(0, 0) : c.pointer);

        // Moving the wall tells a link from a corner that merely landed on the same spot: the
        // linked one goes along to x = 0.5, the free one stays under the pointer.
        wall->setPosition1(Vector2(0.5f, 0));
        EXPECT_PLAN_NEAR(corner->position(), c.linked ? Vector2(0.5f, 0) : c.pointer);
        viewService.clearHandlers();
    }
}

TEST_F(CreateAreaToolTest, CrossingCornerIsRefused)
{
    start();
    for (const Vector2& point : {Vector2(0, 0), Vector2(4, 0), Vector2(0, 3)})
        clickAt(point);
    // The closing edge from (4, 3) back to (0, 0) would cut the edge from (4, 0) to (0, 3) at (2,
    // 1.5).
    driver->move({4, 3});
    EXPECT_EQ(tip(), textAreaEdgesCross());
    driver->click({4, 3});
    HomeArea* area = tool.areaInProgress();
    EXPECT_EQ(area->getPolygon().size(), 3u);
    // One step for the room and three for its corners: the refused click recorded none.
    EXPECT_EQ(commands.undoCount(), 4);

    // A refusal does not end the drawing; a corner clear of the other edges is still taken.
    clickAt({-1, 1.5f});
    EXPECT_EQ(area->getPolygon().size(), 4u);
}

// The wall end the corner snaps to lies on an edge of the room, the pointer beside it.
TEST_F(CreateAreaToolTest, CornerIsCheckedWhereItLandsNotAtThePointer)
{
    PlanSamples::addWall({2, 0}, {2, -3});
    start();
    for (const Vector2& point : {Vector2(0, 0), Vector2(4, 0), Vector2(4, 3)})
        clickAt(point);
    // The pointer is 7 pixels from the wall end at (2, 0) and snaps to it. Edges through the
    // pointer itself would cross nothing, so only a check of the snapped position refuses this
    // corner.
    driver->move({2, 0.1f});
    EXPECT_EQ(tool.snapWall(), documentWalls().front());
    EXPECT_EQ(tip(), textAreaEdgesCross());
    driver->click({2, 0.1f});
    EXPECT_EQ(tool.areaInProgress()->getPolygon().size(), 3u);
}

TEST_F(CreateAreaToolTest, ClickBeforeAnyMovePlacesNothing)
{
    PlanSamples::addWall({0, 0}, {0, 3});
    start();
    // A bare click, with no move before it; the same spot through clickAt() further down does
    // place a corner.
    driver->click({0.1f, 0.05f});
    EXPECT_EQ(tool.areaInProgress(), nullptr);
    EXPECT_TRUE(documentAreas().empty());
    EXPECT_EQ(commands.undoCount(), 0);

    clickAt({0.1f, 0.05f});
    ASSERT_NE(tool.areaInProgress(), nullptr);
    EXPECT_EQ(commands.undoCount(), 2);
}

// Ending a room of two corners, by a right press or by leaving the tool with Escape, takes
// it away as one more undo step, which brings it back.
TEST_F(CreateAreaToolTest, RoomOfTwoCornersEndsUndoably)
{
    const std::function<void()> endings[] = {
        [this] { rightClickAt({2, 2}); },
        [this] {
            driver->key(Qt::Key_Escape);
            PlanDriver::tick();
            PlanDriver::tick();
        },
    };
    for (const auto& end : endings) {
        doc()->clear();
        start();
        clickAt({0, 0});
        clickAt({4, 0});
        // Held weakly to show that the removed room still exists: the undo step has to keep the
        // object, no longer alive, to be able to bring it back.
        WeakRef<HomeArea> area = tool.areaInProgress();
        end();

        ASSERT_NE(area.get(), nullptr);
        EXPECT_FALSE(area->isAlive());
        EXPECT_EQ(tool.areaInProgress(), nullptr);
        // The room, two corners and the removal.
        EXPECT_EQ(commands.undoCount(), 4);
        commands.undo();
        EXPECT_TRUE(area->isAlive());
        EXPECT_EQ(area->getPolygon().size(), 2u);
        commands.redo();
        EXPECT_FALSE(area->isAlive());
        viewService.clearHandlers();
    }
}

TEST_F(CreateAreaToolTest, UndoingTheRoomWhileDrawingEndsIt)
{
    start();
    clickAt({0, 0});
    clickAt({4, 0});
    HomeArea* first = tool.areaInProgress();
    // Two corners and the room itself are three steps. After the last one the tool must drop the
    // room, or the next click would add a corner to one that is no longer alive.
    for (int i = 0; i < 3; ++i)
        commands.undo();
    EXPECT_FALSE(first->isAlive());
    EXPECT_EQ(tool.areaInProgress(), nullptr);
    EXPECT_FALSE(tool.polygonOutline()->isVisible());

    clickAt({1, 1});
    ASSERT_NE(tool.areaInProgress(), nullptr);
    EXPECT_NE(tool.areaInProgress(), first);
    EXPECT_EQ(tool.areaInProgress()->getPolygon().size(), 1u);
}

} // namespace
