/*
 * Exercises the resize grips, rotate button and properties button that the select tool shows
 * around a single selected entity. The tests select with a click, find a handle through its
 * graphics item, drag it with the simulated mouse and then check the entity, the handles and the
 * undo history. Scene coordinates are 70 units to the metre, with plan y growing in the same
 * direction, so a division by 70 is all that separates the two. Handles follow the entity, so a
 * handle's centre must be read again after each change to it.
 */
#include "PlanSamples.h"
#include "SelectToolFixture.h"

#include "plan2d/items/QGraphicsPixmapButton.h"
#include "plan2d/tools/ResizeObjectHandler.h"
#include "plan2d/tools/RotateObjectHandler.h"

#include <cmath>

class ResizeRotateTest : public SelectToolFixture {
protected:
    ResizeObjectHandler* resize() const { return tool->resize(); }
    RotateObjectHandler* rotate() const { return tool->rotate(); }

    // Plan point at the middle of a handle.
    static Vector2 centreOf(const QGraphicsItem* item)
    {
        return Vector2(item->mapToScene(item->boundingRect().center())) * (1.0f / 70);
    }
    Vector2 gripCentre(int i) const { return centreOf(resize()->grip(i)); }

    // Indices come out in ascending order, so results compare directly with sorted lists. Grips
    // count clockwise from the top middle in the entity's own frame: 0 top, 2 right, 4 bottom, 6
    // left, with the corners at the odd numbers.
    std::vector<int> visibleGrips() const
    {
        std::vector<int> visible;
        for (int i = 0; i < ResizeObjectHandler::kGripCount; ++i) {
            if (resize()->grip(i)->isVisible())
                visible.push_back(i);
        }
        return visible;
    }

    // Drags from one plan point to the others in turn, releasing at the last.
    void drag(const Vector2& from, const std::vector<Vector2>& to, Qt::KeyboardModifiers modifiers = {})
    {
        // The pointer arrives before the button goes down, so hover state is current at the press.
        // With an empty list this is a press and release on one spot.
        driver->move(from);
        driver->press(from, Qt::LeftButton, modifiers);
        for (const Vector2& p : to)
            driver->move(p, modifiers);
        driver->release(to.empty() ? from : to.back(), Qt::LeftButton, modifiers);
    }
};

TEST_F(ResizeRotateTest, GripsFollowWhatTheSingleSelectionAllows)
{
    HomeWall* wall = PlanSamples::addWall({0, 4}, {6, 4});
    HomeDoor* door = PlanSamples::addDoor(wall, 2);
    addPillar({1, 1});
    addObject({3, 1});

    clickAt(door->bounds().toPlan(door->bounds().localCenter()));
    ASSERT_EQ(selected(), (std::vector<HomeEntityBase*>{door}));
    EXPECT_EQ(visibleGrips(), (std::vector<int>{2, 6})) << "doors resize in width only";

    clickAt({1, 1});
    EXPECT_EQ(visibleGrips(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(rotate()->rotateButton()->isVisible()) << "pillars do not turn";

    // Ctrl adds the object to the selected pillar, and two selected entities show no handles. The
    // same click again takes the object out and the pillar's eight grips return.
    clickAt({3, 1}, Qt::ControlModifier);
    EXPECT_TRUE(visibleGrips().empty());
    EXPECT_FALSE(rotate()->rotateButton()->isVisible());

    clickAt({3, 1}, Qt::ControlModifier);
    EXPECT_EQ(visibleGrips().size(), 8u);

    clickAt({8, 8});
    EXPECT_TRUE(visibleGrips().empty());
}

TEST_F(ResizeRotateTest, GripsLieOutsideTheEntityAndFollowIt)
{
    HomeObject* object = addObject({1, 1});
    clickAt({1, 1});
    // The object is 1 m by 0.5 m, or 70 by 35 scene units, so its sides lie 35 and 17.5 from the
    // centre and the grips 6 beyond them. Grip 1 is thus at (41, 23.5) / 70, about (0.586, 0.336)
    // m from the centre.
    const struct {
        int grip;
        Vector2 centre; // scene units from the object's centre
    } cases[] = {{0, {0, 17.5f + 6}}, {1, {35 + 6, 17.5f + 6}}, {2, {35 + 6, 0}}, {5, {-35 - 6, -17.5f - 6}}};
    for (const auto& c : cases)
        expectNear(gripCentre(c.grip), Vector2(1, 1) + c.centre * (1.0f / 70), 1e-4f);

    // Moved by code, not by the mouse: the grips must follow the entity itself without any pointer
    // event.
    object->setPosition(Vector2(2, 1));
    expectNear(gripCentre(2), Vector2(2.5f + 6.0f / 70, 1));
}

TEST_F(ResizeRotateTest, RightGripWidensWithTheLeftSideFixed)
{
    HomeObject* object = addObject({1, 1});
    clickAt({1, 1});
    const Vector2 grip = gripCentre(2);

    // A side grip ignores movement across its axis, here 0.05. Widening by 0.5 with the left side
    // kept at x = 0.5 puts the right side at 2, so the width is 1.5 and the centre 1.25. The
    // second point would give 1 - 1.1 = -0.1, so the size from the first one stays.
    drag(grip, {grip + Vector2(0.5f, 0.05f), grip + Vector2(-1.1f, 0)});
    // The last move would make it 0.1 m narrower than nothing: refused.
    expectNear(object->size(), Vector2(1.5f, 0.5f));
    expectNear(object->position(), Vector2(1.25f, 1));
    EXPECT_EQ(commands.undoCount(), 1);
    EXPECT_GE(properties.refreshes, 1);

    commands.undo();
    expectNear(object->size(), Vector2(1, 0.5f));
    expectNear(object->position(), Vector2(1, 1));
}

TEST_F(ResizeRotateTest, CornerGripOfATurnedEntityResizesInItsFrame)
{
    HomeObject* object = addObject({2, 2}, 90);
    clickAt({2, 2});
    // Grip 1 (top right in the entity's frame) lies at the plan's upper left when turned.
    const Vector2 grip = gripCentre(1);
    EXPECT_LT(grip.x, 2);
    EXPECT_GT(grip.y, 2);
    // At 90 degrees the entity's width runs along plan +y and its depth along plan -x, so this
    // drag adds 0.4 to the width and 0.2 to the depth. The opposite corner stays put, which moves
    // the centre by half the drag: (-0.1, 0.2).
    drag(grip, {grip + Vector2(-0.2f, 0.4f)}); // 0.4 along its width, 0.2 across
    expectNear(object->size(), Vector2(1.4f, 0.7f), 2e-3f);
    expectNear(object->position(), Vector2(2 - 0.1f, 2 + 0.2f), 2e-3f);
}

TEST_F(ResizeRotateTest, CursorOverAGripFollowsTheEntitysTurn)
{
    // The cursor depends on the grip's direction in the plan, not on its index alone. Grip 0
    // points up at 0 degrees, left at 90 and to the upper left at 45, hence vertical, horizontal
    // and the falling diagonal.
    struct Case {
        float rotation;
        int grip;
        Qt::CursorShape cursor;
    } cases[] = {
        {0, 0, Qt::SizeVerCursor}, {0, 1, Qt::SizeBDiagCursor}, {0, 2, Qt::SizeHorCursor},
        {0, 3, Qt::SizeFDiagCursor}, {90, 0, Qt::SizeHorCursor}, {90, 2, Qt::SizeVerCursor},
        {45, 0, Qt::SizeFDiagCursor},
    };
    HomeObject* object = addObject({2, 2});
    for (const Case& c : cases) {
        object->setRotation(c.rotation);
        editor->selectEntity(object, false);
        // Empty plan between the cases, so that a cursor left over from the previous grip cannot
        // pass for the right one.
        driver->move({6, 6});
        EXPECT_EQ(driver->view()->cursor().shape(), Qt::ArrowCursor);
        driver->move(gripCentre(c.grip));
        EXPECT_EQ(driver->view()->cursor().shape(), c.cursor) << c.rotation << " " << c.grip;
        EXPECT_EQ(editor->hoveredEntity(), nullptr);
    }
}

TEST_F(ResizeRotateTest, PressAndReleaseOnAHandleRecordNothing)
{
    HomeObject* object = addObject({1, 1});
    clickAt({1, 1});
    // A press and release with no movement leaves size and history untouched, on a grip as on the
    // rotate button.
    drag(gripCentre(4), {});
    drag(centreOf(rotate()->rotateButton()), {});
    EXPECT_EQ(commands.undoCount(), 0);
    expectNear(object->size(), Vector2(1, 0.5f));
}

TEST_F(ResizeRotateTest, RotateButtonTurnsAboutTheCentreWithShiftSteps)
{
    HomeObject* object = addObject({2, 2});
    clickAt({2, 2});
    QGraphicsPixmapButton* button = rotate()->rotateButton();
    ASSERT_TRUE(button->isVisible());
    ASSERT_FALSE(button->pixmap().isNull()) << "the shipped picture";
    const Vector2 press = centreOf(button);
    const Vector2 arm = press - Vector2(2, 2);
    // Gives the point reached when the press point is turned about the object's centre (2, 2) by
    // the angle, counter-clockwise. Keeping the arm's length makes the pointer's turn equal the
    // angle asked for.
    const auto turned = [&](float degrees) {
        const Vector2 u = Vector2::fromAngle(degrees);
        return Vector2(2, 2) + Vector2(arm.x * u.x - arm.y * u.y, arm.x * u.y + arm.y * u.x);
    };

    // The turn counts from the press, not from the last move: passing 30 on the way to 90 ends at
    // 90, not at 120.
    drag(press, {turned(30), turned(90)});
    EXPECT_NEAR(object->rotation(), 90, 0.5);
    EXPECT_EQ(commands.undoCount(), 1);

    // The button has turned with the object, so its old centre no longer hits it.
    const Vector2 press2 = centreOf(button);
    const Vector2 arm2 = press2 - Vector2(2, 2);
    const Vector2 u = Vector2::fromAngle(50);
    // Shift snaps the resulting angle, not the amount turned: 90 + 50 = 140, and the nearest
    // multiple of 45 is 135.
    drag(press2, {Vector2(2, 2) + Vector2(arm2.x * u.x - arm2.y * u.y, arm2.x * u.y + arm2.y * u.x)},
         Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(object->rotation(), 135) << "90 + 50 in steps of 45";
    commands.undo();
    EXPECT_NEAR(object->rotation(), 90, 0.5);
}

TEST_F(ResizeRotateTest, ShiftSnapBackAtThePressPixelIsRecorded)
{
    HomeObject* object = addObject({2, 2}, 10);
    clickAt({2, 2});
    const Vector2 press = centreOf(rotate()->rotateButton());
    // Returning to the press point makes the turn zero, yet Shift still snaps the starting 10
    // degrees to 0. Whether a step is recorded must therefore depend on the changed rotation and
    // not on the distance the pointer ended up from the press.
    drag(press, {Vector2(3, 3), press}, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(object->rotation(), 0) << "10 degrees snapped to the nearest step";
    ASSERT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_FLOAT_EQ(object->rotation(), 10);
}

TEST_F(ResizeRotateTest, PropertiesButtonWhenThePanelDoesNotOpenByItself)
{
    HomeObject* object = addObject({2, 2});
    addPillar({5, 2});
    clickAt({2, 2});
    EXPECT_FALSE(rotate()->propertiesButton()->isVisible());

    properties.autoShow = false;
    clickAt({5, 2});
    EXPECT_FALSE(rotate()->rotateButton()->isVisible());
    EXPECT_TRUE(rotate()->propertiesButton()->isVisible()) << "for any single entity";

    clickAt({2, 2});
    QGraphicsPixmapButton* button = rotate()->propertiesButton();
    ASSERT_TRUE(button->isVisible());
    EXPECT_GT(button->pos().x(), rotate()->rotateButton()->pos().x());
    // The fake keeps the last entity it was given, so clearing it proves that the button's click
    // supplied the object.
    properties.shown = nullptr;
    clickAt(centreOf(button));
    EXPECT_EQ(properties.panelShows, 1);
    EXPECT_EQ(properties.shown, object);
    EXPECT_EQ(selected(), (std::vector<HomeEntityBase*>{object}));
}

TEST_F(ResizeRotateTest, HandlesFadeWhileAnObjectIsDragged)
{
    addObject({2, 2});
    clickAt({2, 2});
    driver->move({2, 2});
    // The object is already selected, so this press starts moving it. The grips fade through their
    // brush's alpha and the button through its item opacity, which is why the two are read
    // differently.
    driver->press({2, 2});
    driver->move({3, 3});
    EXPECT_NEAR(resize()->grip(0)->brush().color().alphaF(), 0.2, 1e-2);
    EXPECT_NEAR(rotate()->rotateButton()->opacity(), 0.2, 1e-6);
    driver->release({3, 3});
    EXPECT_EQ(resize()->grip(0)->brush().color().alpha(), 255);
    EXPECT_EQ(rotate()->rotateButton()->opacity(), 1.0);
}

TEST_F(ResizeRotateTest, EntityDestroyedDuringAResizeEndsTheDrag)
{
    HomeObject* object = addObject({1, 1});
    clickAt({1, 1});
    const Vector2 grip = gripCentre(2);
    driver->move(grip);
    driver->press(grip);
    driver->move(grip + Vector2(0.3f, 0));
    // Destroyed while the grip is held: the drag must end at once, and the move and release that
    // still arrive must neither reach the dead entity nor record a step. The pointer is not used
    // after this.
    object->destroy();
    EXPECT_EQ(resize()->activeGrip(), -1);
    driver->move(grip + Vector2(0.5f, 0));
    driver->release(grip + Vector2(0.5f, 0));
    EXPECT_EQ(commands.undoCount(), 0);
    EXPECT_TRUE(visibleGrips().empty());
}
