/*
 * Drives the move tool through pixel presses, moves and releases, and compares the target's
 * position, the arrows and the undo count. The class's tests start with the tool in slot 1 and the
 * fixture's object as target; onArrow finds a point on an arrow and pixelOf turns it into the
 * pixel to press. A left press on a draggable arrow starts a drag, moves change the entity at
 * once, and the left release records one undo step if something changed. The last test makes its
 * own tool to count what stays in the scene.
 */
#include "scene3d/GizmoToolFixture.h"

#include "render/scene/SubtreeBounds.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/tools/Move3DViewHandler.h"

#include <OgreSceneNode.h>

namespace {

// Owns the tool for one test. The set-up and tear-down order matters: the slot comes before the
// target, and the slot is emptied before the tool is deleted, while the fixture's scene still
// exists.
class Move3DViewHandlerTest : public GizmoToolFixture
{
protected:
    void SetUp() override
    {
        GizmoToolFixture::SetUp();
        service.setHandler(&tool, 1);
        tool.setTarget(object, entity);
    }
    void TearDown() override
    {
        service.setHandler(nullptr, 1);
        owned.reset();
        GizmoToolFixture::TearDown();
    }

    // A point on the shaft of the arrow, half-way along its drawn length.
    Ogre::Vector3 onArrow(int axis)
    {
        // The local point 0.3 along the axis is scaled, turned and moved as the node is, so the
        // result follows the flips and the depth scale: at scale 2 it is 0.6 from the arrow's
        // origin.
        Ogre::SceneNode* node = tool.arrow(axis)->sceneNode();
        return node->_getDerivedPosition()
               + node->_getDerivedOrientation() * (node->_getDerivedScale() * directionOf(axis) * 0.3f);
    }
    static Ogre::Vector3 directionOf(int axis)
    {
        return axis == 0 ? Ogre::Vector3::UNIT_X : axis == 1 ? Ogre::Vector3::UNIT_Y : Ogre::Vector3::UNIT_Z;
    }

    // Made and ended while the engine runs.
    std::unique_ptr<Move3DViewHandler> owned = std::make_unique<Move3DViewHandler>();
    // Bound to owned, which must be declared first because members are initialised in order; not
    // to be used after owned.reset().
    Move3DViewHandler& tool = *owned;
};

TEST_F(Move3DViewHandlerTest, ArrowsSitOutsideTheBoxOnTheCameraSideAtADepthScale)
{
    // The camera looks along +y from y = -10: the box centre is 10 m deep.
    const Ogre::AxisAlignedBox b = currentSubtreeWorldBounds(object->sceneNode());
    const Ogre::Vector3 c = b.getCenter();
    EXPECT_TRUE(c.positionEquals(Ogre::Vector3(0, 0, 0.5f), 1e-5f));
    EXPECT_EQ(tool.arrow(0)->sceneNode()->getPosition(), Ogre::Vector3(b.getMaximum().x + 0.05f, c.y, c.z));
    EXPECT_EQ(tool.arrow(1)->sceneNode()->getPosition(), Ogre::Vector3(c.x, b.getMinimum().y - 0.05f, c.z));
    EXPECT_EQ(tool.arrow(2)->sceneNode()->getPosition(), Ogre::Vector3(c.x, c.y, b.getMaximum().z + 0.05f));
    EXPECT_TRUE(tool.arrow(0)->sceneNode()->getOrientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(0.01f)));
    EXPECT_TRUE(tool.arrow(1)->sceneNode()->getOrientation().equals(
        Ogre::Quaternion(Ogre::Degree(180), Ogre::Vector3::UNIT_Z), Ogre::Degree(0.01f)));
    // The scale is a fifth of the depth: 10 m gives 2 here, and 5 m gives 1 in the next view.
    EXPECT_TRUE(tool.arrow(0)->sceneNode()->getScale().positionEquals(Ogre::Vector3(2, 2, 2), 1e-5f));
    EXPECT_TRUE(ViewGlobals::pivotValid());
    EXPECT_EQ(ViewGlobals::pivot(), c);

    // Seen from -x the x arrow moves to the minimum side and points the negative way.
    lookFrom(Ogre::Vector3(-5, 0, 0.5f), Ogre::Vector3(1, 0, 0));
    EXPECT_EQ(tool.arrow(0)->sceneNode()->getPosition(), Ogre::Vector3(b.getMinimum().x - 0.05f, c.y, c.z));
    EXPECT_TRUE(tool.arrow(0)->sceneNode()->getOrientation().equals(
        Ogre::Quaternion(Ogre::Degree(180), Ogre::Vector3::UNIT_Z), Ogre::Degree(0.01f)));
    EXPECT_TRUE(tool.arrow(0)->sceneNode()->getScale().positionEquals(Ogre::Vector3(1, 1, 1), 1e-5f));

    // Behind the camera the arrows keep their scale; the flips still follow.
    lookFrom(Ogre::Vector3(-5, 0, 0.5f), Ogre::Vector3(-1, 0, 0));
    // The depth is now -5 m; scaling by it would mirror the arrows, so the 1 from the last view
    // must remain.
    EXPECT_TRUE(tool.arrow(0)->sceneNode()->getScale().positionEquals(Ogre::Vector3(1, 1, 1), 1e-5f));
    EXPECT_EQ(tool.arrow(0)->sceneNode()->getPosition(), Ogre::Vector3(b.getMinimum().x - 0.05f, c.y, c.z));
}

TEST_F(Move3DViewHandlerTest, DragAlongXChangesOnlyXAndIsOneUndoStep)
{
    // Three different non-zero coordinates, so that a drag that resets or mixes axes shows up.
    entity->setPosition3d(Ogre::Vector3(0.25f, 0.5f, 0.125f));
    const Ogre::Vector3 start = entity->position3d();
    const QPoint from = pixelOf(onArrow(0));
    const QPoint to = from + QPoint(90, -40);
    bool consumed = false;
    press(tool, from, View3DLeftButton, &consumed);
    ASSERT_TRUE(consumed);
    ASSERT_TRUE(tool.isDragging());
    EXPECT_TRUE(moveTo(tool, to));

    // The drag plane holds the x axis and faces the camera: y = the box centre's y.
    const Ogre::Plane plane(Ogre::Vector3(0, -1, 0), Ogre::Vector3(0, 0.5f, 0));
    // The expected shift is the difference between the two rays' hits on the plane, so where on
    // the arrow the press landed does not matter.
    const float dx = onPlane(to, plane).x - onPlane(from, plane).x;
    EXPECT_NEAR(entity->position3d().x, start.x + dx, 1e-4f);
    EXPECT_EQ(entity->position3d().y, start.y);
    EXPECT_EQ(entity->position3d().z, start.z);
    // The arrows follow the entity's geometry.
    EXPECT_NEAR(tool.arrow(0)->sceneNode()->getPosition().x,
                currentSubtreeWorldBounds(object->sceneNode()).getMaximum().x + 0.05f, 1e-5f);
    EXPECT_NEAR(currentSubtreeWorldBounds(object->sceneNode()).getCenter().x, start.x + dx, 1e-4f);

    EXPECT_TRUE(release(tool, to));
    const Ogre::Vector3 dragged = entity->position3d();
    ASSERT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_EQ(entity->position3d(), start);
    commands.redo();
    EXPECT_EQ(entity->position3d(), dragged);
}

TEST_F(Move3DViewHandlerTest, PressesThatStartNoDrag)
{
    struct Case
    {
        const char* what;
        int arrow;
        int button;
        bool consumed;
    };
    // The y arrow points at the eye: it takes the press but cannot be dragged.
    for (const Case& c : {Case{"y arrow at the eye", 1, View3DLeftButton, true},
                          Case{"right button", 0, View3DRightButton, false},
                          Case{"middle button", 2, View3DMiddleButton, false}}) {
        SCOPED_TRACE(c.what);
        const Ogre::Vector3 start = entity->position3d();
        const QPoint from = pixelOf(onArrow(c.arrow));
        // Starts as the opposite of the expected value, so the check passes only if press writes
        // it.
        bool consumed = !c.consumed;
        press(tool, from, c.button, &consumed);
        EXPECT_EQ(consumed, c.consumed);
        EXPECT_FALSE(tool.isDragging());
        moveTo(tool, from + QPoint(50, 50));
        EXPECT_EQ(entity->position3d(), start);
        EXPECT_FALSE(release(tool, from + QPoint(50, 50), c.button));
    }
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(Move3DViewHandlerTest, AnUnmovedPressRecordsNothingAndOtherReleasesDoNotEndTheDrag)
{
    const QPoint at = pixelOf(onArrow(2));
    press(tool, at);
    ASSERT_TRUE(tool.isDragging());
    // A release of another button returns false and leaves the drag going; the left release then
    // ends it, with no undo step since nothing moved.
    EXPECT_FALSE(release(tool, at, View3DRightButton));
    EXPECT_TRUE(tool.isDragging());
    EXPECT_TRUE(release(tool, at));
    EXPECT_FALSE(tool.isDragging());
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(Move3DViewHandlerTest, HoverMarksTheEventAndLightsOnlyTheArrowUnderTheMouse)
{
    bool overGizmo = false;
    // Hovering marks the event but returns false, unlike a move during a drag.
    EXPECT_FALSE(moveTo(tool, pixelOf(onArrow(2)), &overGizmo));
    EXPECT_TRUE(overGizmo);
    ASSERT_NE(tool.arrow(2)->highlightTwin(), nullptr);
    EXPECT_TRUE(tool.arrow(2)->highlightTwin()->isAttached());
    EXPECT_FALSE(moveTo(tool, QPoint(5, 5), &overGizmo));
    EXPECT_FALSE(overGizmo);
    EXPECT_FALSE(tool.arrow(2)->highlightTwin()->isAttached());
}

// A tool leaving its slot or taking another target mid-drag must not keep the half-done
// move without an undo step, nor apply the old start to the next target.
TEST_F(Move3DViewHandlerTest, InterruptedDragRestoresTheStartAndLeavesTheNextTargetAlone)
{
    enum Interruption { LeaveSlot, NewTarget, NoTarget };
    for (Interruption how : {LeaveSlot, NewTarget, NoTarget}) {
        SCOPED_TRACE(how);
        service.setHandler(&tool, 1);
        tool.setTarget(object, entity);
        const Ogre::Vector3 start = entity->position3d();
        const QPoint from = pixelOf(onArrow(0));
        press(tool, from);
        moveTo(tool, from + QPoint(80, 0));
        // Without a real change here, the restore check below would pass for nothing.
        ASSERT_NE(entity->position3d(), start);

        HomeObject* other = makeObject(Ogre::AxisAlignedBox(-0.5f, -0.5f, 0, 0.5f, 0.5f, 1));
        other->setPosition3d(Ogre::Vector3(3, 0, 0));
        PlacedObject3d* otherObject = show(other);
        if (how == LeaveSlot)
            service.setHandler(nullptr, 1);
        else
            tool.setTarget(how == NewTarget ? otherObject : nullptr, how == NewTarget ? other : nullptr);
        EXPECT_EQ(entity->position3d(), start);
        EXPECT_FALSE(tool.isDragging());

        service.setHandler(&tool, 1);
        tool.setTarget(otherObject, other);
        // These events still belong to the broken-off gesture. If the old drag were alive, 160
        // pixels of movement would shift the new target from x = 3 or add an undo step.
        moveTo(tool, from + QPoint(160, 0));
        release(tool, from + QPoint(160, 0));
        EXPECT_EQ(other->position3d(), Ogre::Vector3(3, 0, 0));
        EXPECT_EQ(commands.undoCount(), 0);
        tool.setTarget(object, entity);
    }
}

TEST_F(Move3DViewHandlerTest, NoMovableTargetHidesTheArrowsAndTakesNoPress)
{
    EXPECT_TRUE(tool.arrow(0)->entity()->isVisible());
    // Taken while the arrow is shown, so the later press falls exactly where it was.
    const QPoint at = pixelOf(onArrow(0));
    tool.setTarget(nullptr, nullptr);
    EXPECT_FALSE(tool.arrow(0)->entity()->isVisible());
    bool consumed = true;
    press(tool, at, View3DLeftButton, &consumed);
    EXPECT_FALSE(consumed);
}

TEST_F(GizmoToolFixture, ADeletedMoveToolLeavesNothingInTheScene)
{
    // Counted before the tool exists; the inner block then deletes it, so anything it leaves
    // behind makes the counts differ.
    const SceneCounts before = sceneCounts();
    {
        Move3DViewHandler tool;
        service.setHandler(&tool, 1);
        tool.setTarget(object, entity);
        moveTo(tool, QPoint(400, 300));
        // Empties the slot while the tool is still alive, so the service does not keep the address
        // of a deleted object.
        service.setHandler(nullptr, 1);
    }
    EXPECT_EQ(sceneCounts(), before);
}

} // namespace
