/*
 * Drags walls through the plan view and checks where they stop, how joined walls follow, which
 * guides show and what reaches the undo list. The place of the press picks the drag mode: the
 * middle of a wall slides it whole, an end changes its length. The moves then place the wall
 * within its limits, and the release records one step if the wall has changed. The walls are added
 * straight to the document, so the undo list holds only what the drags record.
 */
#include "SelectToolFixture.h"
#include "WallToolFixture.h"

#include "document/environment/RenderSetting.h"
#include "plan2d/IObjectEditor.h"
#include "plan2d/items/QGraphicsDistanceIndicator.h"
#include "plan2d/tools/MoveWallViewHandler.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// A wall along Y whose ends rest on the bodies of two walls along X.
struct TJoined {
    // This wall and the upper one bound the slide: the slider may go only where it rests on both.
    HomeWall* lower;
    HomeWall* upper;
    HomeWall* slider;
};

class MoveWallToolTest : public SelectToolFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because the handler is taken from its tool.
        SelectToolFixture::SetUp();
        moveWall = tool->moveWall();
    }

    // The user drags with the left button from one plan point to another.
    void drag(const Vector2& from, const Vector2& to, Qt::KeyboardModifiers modifiers = {})
    {
        driver->move(from, modifiers);
        driver->press(from, Qt::LeftButton, modifiers);
        driver->move(to, modifiers);
        driver->release(to, Qt::LeftButton, modifiers);
    }

    void select(HomeWall* wall) { editor->selectEntity(wall, true); }

    static TJoined makeTJoined(float sliderX, float upperFrom, float upperTo)
    {
        // The lower wall spans x from 0 to 4, so the arguments for the upper wall decide which of
        // the two limits the slide. The slider starts on the lower wall at y = 0 and ends on the
        // upper one at y = 3.
        TJoined walls;
        walls.lower = addWall({0, 0}, {4, 0}, HomeWall::AlongX);
        walls.upper = addWall({upperFrom, 3}, {upperTo, 3}, HomeWall::AlongX);
        walls.slider = addWall({sliderX, 0}, {sliderX, 3}, HomeWall::AlongY);
        HomeWall::linkWalls(walls.slider, HomeWall::Start, walls.lower, HomeWall::Body);
        HomeWall::linkWalls(walls.slider, HomeWall::End, walls.upper, HomeWall::Body);
        return walls;
    }

    MoveWallViewHandler* moveWall = nullptr;
};

TEST_F(MoveWallToolTest, SlideStopsAtTheExtentOfTJoinedWalls)
{
    // The upper wall spans x from 1 to 3, inside the lower wall's 0 to 4, so the shorter wall sets
    // both stops: a drag to x = 5 halts at 3, and one to x = -1 halts at 1.
    const TJoined t = makeTJoined(2, 1, 3);
    select(t.slider);

    driver->move({2, 1.5f});
    driver->press({2, 1.5f});
    EXPECT_EQ(moveWall->dragMode(), MoveWallViewHandler::WholeWall);
    driver->move({5, 1.5f});
    EXPECT_NEAR(t.slider->position1().x, 3, kPlanTolerance);
    EXPECT_NEAR(t.slider->position2().x, 3, kPlanTolerance);
    driver->move({-1, 1.5f});
    EXPECT_NEAR(t.slider->position1().x, 1, kPlanTolerance);
    // After being held at a stop the wall must stand under the cursor again. Were the clamped
    // distance lost from the offset, it would end somewhere other than x = 1.5.
    driver->move({1.5f, 1.5f});
    driver->release({1.5f, 1.5f});

    EXPECT_PLAN_NEAR(t.slider->position1(), Vector2(1.5f, 0));
    EXPECT_PLAN_NEAR(t.slider->position2(), Vector2(1.5f, 3));
    EXPECT_TRUE(joined(t.slider, HomeWall::Start, t.lower, HomeWall::Body));
    // Four moves within one press make a single step, and undoing it goes back to x = 2, not to
    // one of the stops.
    ASSERT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_PLAN_NEAR(t.slider->position1(), Vector2(2, 0));
    EXPECT_PLAN_NEAR(t.slider->position2(), Vector2(2, 3));
}

TEST_F(MoveWallToolTest, WallWithoutTJointsSlidesFreely)
{
    HomeWall* wall = addWall({2, 0}, {2, 3}, HomeWall::AlongY);
    select(wall);
    // No joint sets a stop here, so the wall follows the cursor all 7 m.
    drag({2, 1.5f}, {9, 1.5f});
    EXPECT_PLAN_NEAR(wall->position1(), Vector2(9, 0));
    EXPECT_EQ(commands.undoCount(), 1);
}

struct AxisEndCase {
    const char* name;
    int direction;
    Vector2 along; // unit vector of the wall
    // Holds a MoveWallViewHandler drag mode, kept as an int for comparison with dragMode().
    int mode;
    Qt::CursorShape cursor;
    // The guides show the remaining length and the distance to the far end of the joined
    // collinear wall; which guide shows which follows the axis.
    bool remainingOnGuide1;
};

// The base fixture supplies the plan and the handler, and WithParamInterface adds GetParam(), so
// the body of the test runs once for each axis.
class AxisEndDragTest : public MoveWallToolTest, public ::testing::WithParamInterface<AxisEndCase> {};

TEST_P(AxisEndDragTest, EndDragKeepsTheMinimumLengthAndShowsBothDistances)
{
    const AxisEndCase c = GetParam();
    // The wall runs from 0 to 4 along the axis and the joined one from -3 to 0. The shared end at
    // the origin is the one dragged, and the continuation has to follow it.
    HomeWall* wall = addWall({0, 0}, c.along * 4, c.direction);
    HomeWall* continuation = addWall(c.along * -3, {0, 0}, c.direction);
    HomeWall::linkWalls(wall, HomeWall::Start, continuation, HomeWall::End);
    select(wall);
    driver->move({0, 0});
    driver->press({0, 0});
    EXPECT_EQ(moveWall->dragMode(), c.mode);
    EXPECT_EQ(view()->cursor().shape(), c.cursor);

    // Swapping the components gives a sideways offset: (0, 0.5) for a wall along X and (0.5, 0)
    // for one along Y. The drag must drop it, or the wall would leave its axis.
    const Vector2 across(c.along.y * 0.5f, c.along.x * 0.5f);
    driver->move(c.along * 2 + across);
    EXPECT_PLAN_NEAR(wall->position1(), c.along * 2);
    EXPECT_PLAN_NEAR(continuation->position2(), c.along * 2);
    QGraphicsDistanceIndicator* remaining = c.remainingOnGuide1 ? moveWall->guide1() : moveWall->guide2();
    QGraphicsDistanceIndicator* beyond = c.remainingOnGuide1 ? moveWall->guide2() : moveWall->guide1();
    EXPECT_TRUE(remaining->isVisible());
    // With the end at 2, the wall keeps 4 - 2 = 2 m, shown as 2000, and the distance back to the
    // far end of the other wall is 2 + 3 = 5 m, shown as 5000.
    EXPECT_EQ(remaining->text(), QStringLiteral("2000"));
    EXPECT_TRUE(beyond->isVisible());
    EXPECT_EQ(beyond->text(), QStringLiteral("5000"));

    // The target lies 2 m past the wall's fixed end at 4. The dragged end stops at 3.8, which
    // leaves 0.2 m of wall and keeps it from turning over.
    driver->move(c.along * 6);
    driver->release(c.along * 6);
    EXPECT_PLAN_NEAR(wall->position1(), c.along * 3.8f);
    EXPECT_FALSE(moveWall->guide1()->isVisible());
    EXPECT_FALSE(moveWall->guide2()->isVisible());
}

// The lambda makes the case name part of the test name. GoogleTest requires such names to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Axes, AxisEndDragTest,
    ::testing::Values(
        AxisEndCase{"AlongX", HomeWall::AlongX, {1, 0}, MoveWallViewHandler::EndAlongX, Qt::SizeHorCursor, true},
        AxisEndCase{"AlongY", HomeWall::AlongY, {0, 1}, MoveWallViewHandler::EndAlongY, Qt::SizeVerCursor, false}),
    [](const ::testing::TestParamInfo<AxisEndCase>& info) { return std::string(info.param.name); });

struct FreeEndCase {
    const char* name;
    Vector2 start;
    Vector2 end;
    // A wall along X joined at the dragged end holds the end to x moves.
    bool joinAlongX;
    // The mode expected from the press; it also decides below whether the side of the end is
    // checked.
    int mode;
    Vector2 dragTo;
};

class FreeEndDragTest : public MoveWallToolTest, public ::testing::WithParamInterface<FreeEndCase> {};

TEST_P(FreeEndDragTest, FreeWallKeepsItsMinimumLengthWithoutTurningOver)
{
    const FreeEndCase c = GetParam();
    HomeWall* wall = addWall(c.start, c.end, HomeWall::Free);
    // The joined wall begins at the dragged end and runs along X, so the end can no longer move in
    // y. That changes the mode from EndFree to EndAlongX.
    if (c.joinAlongX) {
        HomeWall* along = addWall(c.end, c.end + Vector2(2, 0), HomeWall::AlongX);
        HomeWall::linkWalls(wall, HomeWall::End, along, HomeWall::Start);
    }
    select(wall);
    driver->move(c.end);
    driver->press(c.end);
    EXPECT_EQ(moveWall->dragMode(), c.mode);
    const Vector2 before = c.end - c.start;
    // The second target is the wall's own fixed end, where the cursor gives no direction for the
    // wall. The minimum length must hold there too.
    for (const Vector2& to : {c.dragTo, c.start}) {
        driver->move(to);
        const Vector2 now = wall->position2() - wall->position1();
        EXPECT_GE(now.length(), MoveWallViewHandler::kMinWallLength - kPlanTolerance) << c.name;
        // The product is positive only while the end is on the same side as before. In this case
        // the end starts at x = 2 and is dragged to x = -3, so following the cursor would flip the
        // sign.
        if (c.mode == MoveWallViewHandler::EndAlongX) {
            EXPECT_GT(now.x * before.x, 0) << c.name << ": the end stays on its side";
        }
    }
    driver->release(c.start);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, FreeEndDragTest,
    ::testing::Values(FreeEndCase{"Anywhere", {0, 0}, {3, 3}, false, MoveWallViewHandler::EndFree, {0.05f, 0.05f}},
                      FreeEndCase{"AlongX", {0, 0}, {2, 0.1f}, true, MoveWallViewHandler::EndAlongX, {-3, 0.1f}}),
    [](const ::testing::TestParamInfo<FreeEndCase>& info) { return std::string(info.param.name); });

TEST_F(MoveWallToolTest, PressWithoutMovementRecordsNothing)
{
    HomeWall* wall = addWall({0, 0}, {4, 0}, HomeWall::AlongX);
    select(wall);
    driver->move({2, 0});
    // A click on the wall's middle starts a slide that goes nowhere. The count of 1 after the next
    // drag shows that the click added no step.
    driver->click({2, 0});
    // Away and back to the same place is no edit either.
    drag({2, 0}, {2, 1});
    ASSERT_EQ(commands.undoCount(), 1);
    drag({2, 1}, {2, 0});
    commands.undo();
    commands.undo();
    EXPECT_EQ(commands.undoCount(), 0);
    EXPECT_PLAN_NEAR(wall->position1(), Vector2(0, 0));

    // Here the way out and back is a single press, unlike the two drags above, so there is nothing
    // to undo. The new wall lies 5 m away from the first, which keeps the press clear of it.
    HomeWall* other = addWall({0, 5}, {4, 5}, HomeWall::AlongX);
    select(other);
    driver->move({2, 5});
    driver->press({2, 5});
    driver->move({2, 6});
    driver->move({2, 5});
    driver->release({2, 5});
    EXPECT_EQ(commands.undoCount(), 0);
    EXPECT_PLAN_NEAR(other->position1(), Vector2(0, 5));
}

TEST_F(MoveWallToolTest, DragThatSnapsTheWallIsRecordedEvenBackAtThePressPixel)
{
    // The slider stands beyond the walls it rests on; any drag clamps it onto them.
    const TJoined t = makeTJoined(5, 0, 4);
    select(t.slider);
    driver->move({5, 1.5f});
    driver->press({5, 1.5f});
    // The first move clamps the wall from x = 5 to 4, the end of the walls it rests on, and the
    // next returns the cursor to the press pixel. The wall has still moved by 1 m, so a step is
    // due.
    driver->move({5.5f, 1.5f});
    driver->move({5, 1.5f});
    driver->release({5, 1.5f});
    EXPECT_NEAR(t.slider->position1().x, 4, kPlanTolerance);
    ASSERT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_NEAR(t.slider->position1().x, 5, kPlanTolerance);
}

TEST_F(MoveWallToolTest, CtrlLeavesTheWallAloneAndFreezesADrag)
{
    HomeWall* wall = addWall({2, 0}, {2, 3}, HomeWall::AlongY);
    select(wall);
    // With Ctrl down from the press on, the wall must not move or leave a step, which the count of
    // 1 at the end confirms.
    drag({2, 1.5f}, {4, 1.5f}, Qt::ControlModifier);
    EXPECT_PLAN_NEAR(wall->position1(), Vector2(2, 0));

    driver->move({2, 1.5f});
    driver->press({2, 1.5f});
    driver->move({3, 1.5f});
    // Ctrl pressed in mid-drag keeps the wall at x = 3 while the cursor goes on to 4. The release
    // comes without Ctrl and must not let the wall jump after the cursor.
    driver->move({4, 1.5f}, Qt::ControlModifier);
    driver->release({4, 1.5f});
    EXPECT_PLAN_NEAR(wall->position1(), Vector2(3, 0));
    EXPECT_EQ(commands.undoCount(), 1);
}

TEST_F(MoveWallToolTest, WallsThatEndLeaveTheDragLists)
{
    HomeWall* wall = addWall({2, 0}, {2, 3}, HomeWall::AlongY);
    HomeWall* kept = addWall({6, 0}, {6, 3}, HomeWall::AlongY);
    select(wall);
    select(kept);
    wall->destroy();
    // A destroyed wall has to leave the handler's list at once, or a later drag would reach a wall
    // that has ended.
    EXPECT_EQ(moveWall->selectedWalls(), std::vector<HomeWall*>{kept});

    // A drag under way when the document is emptied ends without an undo step.
    driver->move({6, 1.5f});
    driver->press({6, 1.5f});
    driver->move({7, 1.5f});
    // The handlers are taken off before the document is emptied and set again only after the reset
    // signal, so the tool gets no plan events while the document is being replaced.
    viewService.clearHandlers();
    doc()->clear();
    doc()->createDefaults();
    documentReset.emit();
    viewService.setHandler(tool->handler(), 1);
    EXPECT_TRUE(moveWall->selectedWalls().empty());
    EXPECT_EQ(moveWall->draggedWall(), nullptr);
    // The mouse button is still down from the old design. These events must neither revive the
    // drag nor record a step.
    driver->move({8, 1.5f});
    driver->release({8, 1.5f});
    EXPECT_EQ(commands.undoCount(), 0);

    // The new design's walls are picked afresh.
    HomeWall* fresh = addWall({6, 0}, {6, 3}, HomeWall::AlongY);
    // Presses where the old wall stood, so a pointer kept from the old design would be picked here
    // instead of the new wall.
    drag({6, 1.5f}, {7, 1.5f});
    EXPECT_PLAN_NEAR(fresh->position1(), Vector2(7, 0));
}

TEST_F(MoveWallToolTest, PressOnAnUnselectedWallSelectsItAndDragsIt)
{
    HomeWall* wall = addWall({2, 0}, {2, 3}, HomeWall::AlongY);
    // There is no select() before this drag: the one press has to select the wall and start the
    // slide.
    drag({2, 1.5f}, {3, 1.5f});
    EXPECT_TRUE(editor->isSelected(wall));
    EXPECT_PLAN_NEAR(wall->position1(), Vector2(3, 0));
    EXPECT_PLAN_NEAR(wall->position2(), Vector2(3, 3));
    EXPECT_EQ(commands.undoCount(), 1);
}

TEST_F(MoveWallToolTest, FixedLengthSettingShowsNoNeighbourGuides)
{
    RenderSetting* setting = RenderSetting::instance();
    // The setting is a shared instance that outlives this test, so its value is put back at the
    // end. The checks use EXPECT, which carries on after a failure; a failing ASSERT would return
    // before the value is restored.
    const bool before = setting->fixedWallLengthInProcessLink();
    for (bool fixed : {false, true}) {
        // Written silently: no settings file is touched.
        setting->setScalarField("fixedWallLengthInProcessLink", fixed ? 1 : 0, true);
        // The second round builds its walls 10 m higher, clear of those left by the first.
        const float y = fixed ? 10.0f : 0.0f;
        HomeWall* left = addWall({0, y}, {0, y + 3}, HomeWall::AlongY);
        HomeWall* floor = addWall({0, y}, {4, y}, HomeWall::AlongX);
        HomeWall* slider = addWall({4, y}, {4, y + 3}, HomeWall::AlongY);
        // The floor wall connects the left wall to the slider, which makes the left wall the
        // neighbour whose distance guide2 can show. Nothing stands to the right, so guide1 stays
        // hidden in both rounds.
        HomeWall::linkWalls(floor, HomeWall::Start, left, HomeWall::Start);
        HomeWall::linkWalls(floor, HomeWall::End, slider, HomeWall::Start);
        editor->selectEntity(slider, false);
        driver->move({4, y + 1.5f});
        driver->press({4, y + 1.5f});
        driver->move({3.5f, y + 1.5f});
        EXPECT_EQ(moveWall->guide2()->isVisible(), !fixed) << "the left neighbour, fixed " << fixed;
        EXPECT_FALSE(moveWall->guide1()->isVisible());
        driver->release({3.5f, y + 1.5f});
    }
    setting->setScalarField("fixedWallLengthInProcessLink", before ? 1 : 0, true);
}

} // namespace

// A listener of the wall fails in the middle of the drag (as a 3D object that cannot rebuild
// would): the wall is back where the drag began, nothing is recorded, and the drag is over.
TEST_F(MoveWallToolTest, DragCutShortByAFailingListenerIsTakenBack)
{
    HomeWall* wall = addWall({2, 0}, {2, 3}, HomeWall::AlongY);
    select(wall);
    bool failNext = false;
    wall->geometryChanged.connect([&](HomeEntityBase*) {
        // The flag is cleared before the throw, so just one notification fails and later ones
        // pass.
        if (std::exchange(failNext, false))
            throw std::runtime_error("3D object rebuild failed");
    });
    driver->move({2, 1.5f});
    driver->press({2, 1.5f});
    driver->move({4, 1.5f});
    // Set only after a move that worked. The wall then stands at x = 4, and the check for x = 2
    // shows that the whole drag is taken back, not just the failed move.
    failNext = true;
    testing::internal::CaptureStderr();
    driver->move({6, 1.5f});
    testing::internal::GetCapturedStderr();
    driver->release({6, 1.5f});

    EXPECT_PLAN_NEAR(wall->position1(), Vector2(2, 0));
    EXPECT_PLAN_NEAR(wall->position2(), Vector2(2, 3));
    EXPECT_EQ(moveWall->dragMode(), MoveWallViewHandler::NoDrag);
    EXPECT_EQ(commands.undoCount(), 0);

    select(wall);
    // A full drag after the failure shows that the handler kept no leftover state: the wall goes
    // from 2 to 5 and this drag gives the only step.
    drag({2, 1.5f}, {5, 1.5f});
    EXPECT_PLAN_NEAR(wall->position1(), Vector2(5, 0));
    EXPECT_EQ(commands.undoCount(), 1);
}
