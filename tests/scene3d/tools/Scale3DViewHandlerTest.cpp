/*
 * Presses and drags the handles of a scale tool around a unit cube and checks the entity's scale
 * and position, the undo steps, the size label and the hover marking. The tool sits in slot 1 of
 * the view service and is given its target after the model bounds are set. Pixels are whole
 * numbers, so the main drag helper returns the displacement worked out from the camera rays of the
 * pixels used, and tests compare the entity with that. Interrupted drags, flat models and rays
 * that miss the drag plane are covered as well.
 */
#include "scene3d/GizmoToolFixture.h"

#include "render/meshes/LineObject.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/tools/DistanceLabel.h"
#include "scene3d/tools/Scale3DViewHandler.h"

#include <OgreSceneNode.h>

#include <limits>

namespace {

class Scale3DViewHandlerTest : public GizmoToolFixture
{
protected:
    void SetUp() override
    {
        GizmoToolFixture::SetUp();
        // A cube of size 1 about the origin, so that the scale along an axis is also the size
        // along it. The bounds come before setTarget() because the handles are placed by them.
        entity->setModelBounds(Ogre::AxisAlignedBox(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
        service.setHandler(&tool, 1);
        tool.setTarget(entity, entity);
    }
    void TearDown() override
    {
        // The slot is emptied before the tool ends, so the service holds no pointer to a destroyed
        // handler, and the tool ends before the base fixture takes the scene down.
        service.setHandler(nullptr, 1);
        owned.reset();
        GizmoToolFixture::TearDown();
    }

    // The derived position is in world space, so it stays right when the target is moved or
    // turned. Part 0 is the +x handle, 1 the -x handle and 5 the -z handle.
    Ogre::Vector3 handleCentre(int part) { return tool.handles()[part]->sceneNode()->_getDerivedPosition(); }

    // Presses the handle and drags its pixel to that of the world point; the plane of the
    // drag (axis x, camera along +y) is y = hit.y, so the displacement comes from the rays.
    float dragHandle(int part, const Ogre::Vector3& to, bool finish = true)
    {
        // Read before the press, because the handle moves along with the drag.
        const QPoint from = pixelOf(handleCentre(part));
        press(tool, from);
        EXPECT_TRUE(tool.isDragging());
        const QPoint end = pixelOf(to);
        moveTo(tool, end);
        // The press meets the handle 0.05 in front of its centre. A drag along x leaves y alone,
        // so the plane may be worked out after the move. With finish false the drag stays open for
        // the caller to interrupt.
        const Ogre::Plane plane(Ogre::Vector3::NEGATIVE_UNIT_Y, Ogre::Vector3(0, handleCentre(part).y - 0.05f, 0));
        if (finish)
            release(tool, end);
        // Both ends are taken from the rounded pixels and not from the requested point, so the
        // result is the displacement the tool saw, free of rounding to whole pixels.
        return onPlane(end, plane).x - onPlane(from, plane).x;
    }

    // Made and ended while the engine runs.
    std::unique_ptr<Scale3DViewHandler> owned = std::make_unique<Scale3DViewHandler>();
    // Bound to the object in owned, so owned must be declared first, and the reference must not be
    // used after TearDown() has reset it.
    Scale3DViewHandler& tool = *owned;
};

TEST_F(Scale3DViewHandlerTest, GrowingFromThePlusXFaceKeepsTheMinusXFace)
{
    // Half the cube plus a gap: 0.5 + 0.15 = 0.65.
    EXPECT_EQ(handleCentre(0), Ogre::Vector3(0.65f, 0, 0));
    EXPECT_EQ(handleCentre(5), Ogre::Vector3(0, 0, -0.65f));
    const float d = dragHandle(0, Ogre::Vector3(0.85f, -0.05f, 0));
    EXPECT_NEAR(d, 0.2f, 0.02f);
    EXPECT_NEAR(entity->scale3d().x, 1 + d, 1e-4f);
    // The size grows by d and the centre moves by half of it, which holds the opposite face still.
    // With d = 0.2 the scale is 1.2 and the position 0.1, so the -x face stays at 0.1 - 0.6 =
    // -0.5.
    EXPECT_NEAR(entity->position3d().x, d / 2, 1e-4f);
    EXPECT_NEAR(entity->position3d().x - entity->scale3d().x / 2, -0.5f, 1e-4f);
    EXPECT_EQ(entity->scale3d().y, 1);
    EXPECT_EQ(entity->scale3d().z, 1);
    // The handles follow, and the label reads the new size along x.
    EXPECT_NEAR(handleCentre(0).x, entity->position3d().x + (1 + d) / 2 + 0.15f, 1e-4f);
    EXPECT_TRUE(tool.label()->isVisible());
    EXPECT_EQ(tool.label()->caption(), DistanceLabel::lengthText(1 + d));

    const Ogre::Vector3 position = entity->position3d(), scale = entity->scale3d();
    // The press, the move and the release together make one step, and it holds position and scale:
    // undo brings both back at once.
    ASSERT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_EQ(entity->position3d(), Ogre::Vector3::ZERO);
    EXPECT_EQ(entity->scale3d(), Ogre::Vector3::UNIT_SCALE);
    commands.redo();
    EXPECT_EQ(entity->position3d(), position);
    EXPECT_EQ(entity->scale3d(), scale);
}

TEST_F(Scale3DViewHandlerTest, AStepToTheScaleFloorKeepsTheLastAcceptedSize)
{
    const QPoint from = pixelOf(handleCentre(1));
    press(tool, from);
    // The -x handle goes from -0.65 to -0.15, which is 0.5 inwards, and leaves a size of 0.5.
    moveTo(tool, pixelOf(Ogre::Vector3(-0.15f, -0.05f, 0)));
    const Ogre::Vector3 accepted = entity->scale3d();
    EXPECT_NEAR(accepted.x, 0.5f, 0.02f);
    // Now the handle is 1.55 inwards, which would give a size of 1 - 1.55 = -0.55. The step is
    // refused, and the size of the move before stays instead of being clamped.
    moveTo(tool, pixelOf(Ogre::Vector3(0.9f, -0.05f, 0)));
    EXPECT_EQ(entity->scale3d(), accepted);
    release(tool, from);
}

// A flat model has no extent along one axis, and a vanishing one gives an infinite scale;
// neither may reach the entity.
TEST_F(Scale3DViewHandlerTest, AxesWithoutExtentChangeNothing)
{
    // Zero would be a division by zero. 1e-40 is above zero, so a plain zero test lets it through,
    // but 0.2 / 1e-40 = 2e39 is beyond the largest float, about 3.4e38.
    for (float extent : {0.0f, 1e-40f}) {
        SCOPED_TRACE(extent);
        entity->setModelBounds(Ogre::AxisAlignedBox(-extent / 2, -0.5f, -0.5f, extent / 2, 0.5f, 0.5f));
        // Set again so that the handles are placed by the new bounds.
        tool.setTarget(entity, entity);
        dragHandle(0, handleCentre(0) + Ogre::Vector3(0.2f, -0.05f, 0));
        EXPECT_EQ(entity->scale3d(), Ogre::Vector3::UNIT_SCALE);
        EXPECT_EQ(entity->position3d(), Ogre::Vector3::ZERO);
    }
}

// A height seen from above: the handle is drawn, so a press takes it, and a drag up the screen
// brings it towards the eye by as much as it moves across the screen.
TEST_F(Scale3DViewHandlerTest, AHandleAlongTheViewIsTakenAndADragUpTheScreenBringsItTowardsTheEye)
{
    // Looking along +x: the -x handle is in front of the +x one, both along the view.
    lookFrom(Ogre::Vector3(-5, 0, 0), Ogre::Vector3(1, 0, 0));
    struct Case {
        const char* what;
        float up;
        float width;
    };
    // The eye is on the -x side, so up the screen moves the -x face outwards: 0.2 up gives 1 + 0.2
    // = 1.2, and 0.2 down gives 0.8.
    const Case cases[] = {{"up: the near face comes closer", 0.2f, 1.2f}, {"down: it goes back", -0.2f, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool consumed = false;
        press(tool, pixelOf(handleCentre(1)), View3DLeftButton, &consumed);
        EXPECT_TRUE(consumed);
        ASSERT_TRUE(tool.isDragging());
        EXPECT_TRUE(tool.handles()[1]->highlightTwin() && tool.handles()[1]->highlightTwin()->isAttached());
        const QPoint to = pixelOf(handleCentre(1) + ViewGlobals::cameraUp() * c.up);
        moveTo(tool, to);
        release(tool, to);
        EXPECT_NEAR(entity->scale3d().x, c.width, 0.02f);
        // For a width of 1.2 the centre goes to -0.1, and -0.1 + 0.6 = 0.5; for 0.8 it goes to
        // 0.1, and 0.1 + 0.4 = 0.5.
        EXPECT_NEAR(entity->position3d().x + entity->scale3d().x / 2, 0.5f, 1e-4f) << "the far face moved";
        EXPECT_EQ(entity->scale3d().y, 1);
        // Brings the unit cube back, from which the next case starts.
        commands.undo();
        EXPECT_EQ(entity->scale3d(), Ogre::Vector3::UNIT_SCALE);
    }
}

TEST_F(Scale3DViewHandlerTest, ATurnedObjectTurnsItsHandlesAndDragAxisButNotTheLabelCentre)
{
    const Ogre::Quaternion q(Ogre::Degree(30), Ogre::Vector3::UNIT_Z);
    entity->setPosition3d(Ogre::Vector3(1, 0, 0));
    entity->setOrientation(q);
    EXPECT_TRUE(handleCentre(0).positionEquals(Ogre::Vector3(1, 0, 0) + q * Ogre::Vector3(0.65f, 0, 0), 1e-4f));
    const QPoint from = pixelOf(handleCentre(0));
    press(tool, from);
    moveTo(tool, from + QPoint(30, 0));
    const Ogre::Vector3 moved = entity->position3d() - Ogre::Vector3(1, 0, 0);
    // The position moves along the turned axis only.
    EXPECT_NEAR(moved.crossProduct(q * Ogre::Vector3::UNIT_X).length(), 0, 1e-4f);
    EXPECT_GT(moved.length(), 0.01f);
    const std::vector<Ogre::Vector3>& points = tool.label()->line()->points();
    // Points 0 and 3 are the ends of the measured length, so their middle must be the object's
    // position and their difference must run along the turned axis. absDotProduct() drops the
    // signs, so it doesn't matter which end comes first.
    const Ogre::Vector3 middle = (points[0] + points[3]) / 2;
    EXPECT_TRUE(middle.positionEquals(entity->position3d(), 1e-4f));
    EXPECT_NEAR((points[3] - points[0]).normalisedCopy().absDotProduct(q * Ogre::Vector3::UNIT_X), 1, 1e-4f);
    release(tool, from);
}

TEST_F(Scale3DViewHandlerTest, AnUnmovedPressRecordsAStepThatRestoresTheSameValues)
{
    const QPoint at = pixelOf(handleCentre(4));
    press(tool, at);
    // The release carries another button than a left press would, and still ends the drag and
    // records the step.
    EXPECT_TRUE(release(tool, at, View3DMiddleButton));
    ASSERT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_EQ(entity->scale3d(), Ogre::Vector3::UNIT_SCALE);
    EXPECT_EQ(entity->position3d(), Ogre::Vector3::ZERO);
}

TEST_F(Scale3DViewHandlerTest, LeavingTheSlotOrANewTargetMidDragRestoresAndRecordsNothing)
{
    for (bool leave : {true, false}) {
        SCOPED_TRACE(leave);
        // The pass before ends with the other object as target, so slot and target are set anew.
        service.setHandler(&tool, 1);
        tool.setTarget(entity, entity);
        dragHandle(0, Ogre::Vector3(0.9f, -0.05f, 0), false);
        ASSERT_NE(entity->scale3d(), Ogre::Vector3::UNIT_SCALE);
        HomeObject* other = makeObject(Ogre::AxisAlignedBox(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
        if (leave)
            service.setHandler(nullptr, 1);
        else
            tool.setTarget(other, other);
        EXPECT_EQ(entity->scale3d(), Ogre::Vector3::UNIT_SCALE);
        EXPECT_EQ(entity->position3d(), Ogre::Vector3::ZERO);
        EXPECT_EQ(tool.draggedPart(), -1);
        EXPECT_FALSE(tool.isDragging());
        service.setHandler(&tool, 1);
        tool.setTarget(other, other);
        // A move and a release without a new press: the broken-off drag must not carry on with the
        // new target.
        moveTo(tool, QPoint(700, 300));
        release(tool, QPoint(700, 300));
        EXPECT_EQ(other->scale3d(), Ogre::Vector3::UNIT_SCALE);
    }
    // Checked after both passes: neither the restoring nor the late release may push a step.
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(Scale3DViewHandlerTest, RaysParallelToOrAwayFromTheDragPlaneStillGiveAPoint)
{
    struct Case
    {
        const char* what;
        Ogre::Vector3 offset, direction;
        float grown;
    };
    // The drag plane faces the camera (normal -y) through the press point.
    for (const Case& c : {Case{"parallel: the ray's origin", {0.2f, -2, 0.3f}, Ogre::Vector3::UNIT_Z, 0.2f},
                          Case{"plane behind the eye", {0.1f, -2, 0}, Ogre::Vector3::NEGATIVE_UNIT_Y, 0.1f}}) {
        SCOPED_TRACE(c.what);
        const QPoint from = pixelOf(handleCentre(0));
        const Ogre::Ray pressRay = view.cameraRayAt(from.x(), from.y());
        // intersects() gives a hit flag and a distance; the distance along the press ray leads to
        // the point where it enters the handle's box.
        const Ogre::Vector3 hit = pressRay.getPoint(pressRay.intersects(tool.handles()[0]->worldBounds()).second);
        press(tool, from);
        FixedRayView fixed;
        fixed.ray = Ogre::Ray(hit + c.offset, c.direction);
        View3DMouseEvent e = mouse(0, 0);
        EXPECT_TRUE(tool.mouseMoved(&e, &fixed));
        EXPECT_NEAR(entity->scale3d().x, 1 + c.grown, 1e-4f);
        release(tool, from);
        commands.undo();
    }
}

TEST_F(Scale3DViewHandlerTest, HoverMarksTheMoveWithoutTakingItAndOtherButtonsStartNothing)
{
    const QPoint at = pixelOf(handleCentre(0));
    bool overGizmo = false;
    // The move returns false, so others may still use it, but the flag tells them that a handle
    // lies under the pointer.
    EXPECT_FALSE(moveTo(tool, at, &overGizmo));
    EXPECT_TRUE(overGizmo);
    EXPECT_TRUE(tool.handles()[0]->highlightTwin()->isAttached());
    for (int button : {View3DRightButton, View3DMiddleButton}) {
        // Starts as true, so that the check fails unless the press really reports false.
        bool consumed = true;
        press(tool, at, button, &consumed);
        EXPECT_FALSE(consumed);
        EXPECT_FALSE(tool.isDragging());
    }
}

// Runs on the base fixture, as Scale3DViewHandlerTest has a tool of its own. The inner scope ends
// the tool before the scene is counted again.
TEST_F(GizmoToolFixture, ADeletedScaleToolLeavesNothingInTheScene)
{
    const SceneCounts before = sceneCounts();
    {
        Scale3DViewHandler tool;
        service.setHandler(&tool, 1);
        tool.setTarget(entity, entity);
        moveTo(tool, QPoint(400, 300));
        service.setHandler(nullptr, 1);
    }
    EXPECT_EQ(sceneCounts(), before);
}

} // namespace
