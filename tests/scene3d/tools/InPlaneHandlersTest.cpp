#include "scene3d/GizmoToolFixture.h"
#include "scene3d/OpeningObject3d.h"

#include "document/WallTestSupport.h"
#include "document/contents/HomeWindow.h"
#include "render/meshes/LineObject.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/tools/DistanceLabel.h"
#include "scene3d/tools/MoveInPlaneHandler.h"
#include "scene3d/tools/ResizeInPlaneHandler.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

namespace {

// A window 1.2 m wide and high, 1 m along a 4 m wall on the x axis, its sill 0.9 m up,
// seen from 6 m in front of the wall.
class InPlaneTest : public GizmoToolFixture
{
protected:
    void SetUp() override
    {
        GizmoToolFixture::SetUp();
        lookFrom(Ogre::Vector3(2, -6, 1.2f), Ogre::Vector3(0, 1, 0));
        wall = walls.add({0, 0}, {4, 0});
        window = new HomeWindow;
        wall->addAttachment(window);
        window->setPositionInPlane({1, 0.9f});
        window->setSizeInPlane(1.2f, 1.2f);
        opening = new OpeningObject(window);
        opening->initialise();
    }
    void TearDown() override
    {
        service.setHandler(nullptr, 1);
        if (opening)
            opening->destroy();
        GizmoToolFixture::TearDown();
    }

    static Ogre::Vector3 centreOf(NativeMeshObject* part)
    {
        return part->worldBounds().getCenter();
    }
    // Drags the part's centre pixel to the pixel of its centre moved by the world offset,
    // and returns the displacement in the wall plane (x along the wall, y up) seen by the rays.
    Vector2 drag(IView3DEventHandler& tool, NativeMeshObject* part, const Ogre::Vector3& offset, bool finish = true)
    {
        const QPoint from = pixelOf(centreOf(part));
        bool consumed = false;
        press(tool, from, View3DLeftButton, &consumed);
        EXPECT_TRUE(consumed);
        const QPoint to = pixelOf(centreOf(part) + offset);
        moveTo(tool, to);
        if (finish)
            release(tool, to);
        const Ogre::Plane plane(Ogre::Vector3::NEGATIVE_UNIT_Y, part->worldBounds().getMinimum());
        const Ogre::Vector3 d = onPlane(to, plane) - onPlane(from, plane);
        return {d.x, d.z};
    }

    WallSet walls;
    HomeWall* wall = nullptr;
    HomeWindow* window = nullptr;
    WeakRef<OpeningObject> opening;
};

// One of the in-plane tools in slot 1 on the window.
template<class Tool>
class InPlaneToolTest : public InPlaneTest
{
protected:
    void SetUp() override
    {
        InPlaneTest::SetUp();
        service.setHandler(&tool, 1);
        tool.setTarget(opening.get());
    }
    void TearDown() override
    {
        service.setHandler(nullptr, 1);
        owned.reset();
        InPlaneTest::TearDown();
    }
    // Made and ended while the engine runs.
    std::unique_ptr<Tool> owned = std::make_unique<Tool>();
    Tool& tool = *owned;
};

using MoveInPlaneTest = InPlaneToolTest<MoveInPlaneHandler>;
using ResizeInPlaneTest = InPlaneToolTest<ResizeInPlaneHandler>;

TEST_F(MoveInPlaneTest, ArrowsSitBesideAndBelowTheWindowAboveTheFloor)
{
    // Right of the rectangle at mid-height, and below it pointing down: never mirrored under
    // the floor.
    EXPECT_TRUE(tool.horizontalArrow()->sceneNode()->_getDerivedPosition().positionEquals({2.3f, 0, 1.5f}, 1e-5f));
    EXPECT_TRUE(tool.verticalArrow()->sceneNode()->_getDerivedPosition().positionEquals({1.6f, 0, 0.8f}, 1e-5f));
    EXPECT_LT(centreOf(tool.verticalArrow()).z, 0.8f);
    EXPECT_GT(centreOf(tool.horizontalArrow()).x, 2.3f);
}

TEST_F(MoveInPlaneTest, EachArrowChangesOnlyItsOwnCoordinate)
{
    const Vector2 d = drag(tool, tool.horizontalArrow(), {0.4f, 0, 0.3f});
    EXPECT_NEAR(window->getPosition(), 1 + d.x, 1e-4f);
    EXPECT_EQ(window->getVPosition(), 0.9f);
    const float along = window->getPosition();

    // Dragging up raises the window.
    const Vector2 up = drag(tool, tool.verticalArrow(), {0.3f, 0, 0.25f});
    EXPECT_GT(up.y, 0.2f);
    EXPECT_NEAR(window->getVPosition(), 0.9f + up.y, 1e-4f);
    EXPECT_EQ(window->getPosition(), along);
    EXPECT_EQ(commands.undoCount(), 2);

    // The label measures the sill height after a vertical drag, and again after undo.
    ASSERT_TRUE(tool.label()->isVisible());
    EXPECT_EQ(tool.label()->caption(), DistanceLabel::lengthText(window->getVPosition()));
    commands.undo();
    EXPECT_EQ(window->getVPosition(), 0.9f);
    const std::vector<Ogre::Vector3>& points = tool.label()->line()->points();
    EXPECT_NEAR(points[3].z - points[0].z, 0.9f, 1e-5f);
    EXPECT_EQ(tool.label()->caption(), DistanceLabel::lengthText(points[0].distance(points[3])));
    EXPECT_TRUE(tool.verticalArrow()->sceneNode()->_getDerivedPosition().positionEquals({along + 0.6f, 0, 0.8f}, 1e-4f));
    commands.undo();
    EXPECT_EQ(window->getPosition(), 1.0f);
    commands.redo();
    EXPECT_NEAR(window->getPosition(), along, 1e-6f);
}

// The plan keeps an opening on its wall; a drag in 3D must not take it off either end.
TEST_F(MoveInPlaneTest, TheHorizontalDragStaysOnTheWall)
{
    drag(tool, tool.horizontalArrow(), {3, 0, 0});
    EXPECT_FLOAT_EQ(window->getPosition(), 4 - 1.2f);
    drag(tool, tool.horizontalArrow(), {-6, 0, 0});
    EXPECT_FLOAT_EQ(window->getPosition(), 0);
}

TEST_F(MoveInPlaneTest, LeavingTheSlotOrANewTargetMidDragRestoresAndRecordsNothing)
{
    for (bool leave : {true, false}) {
        SCOPED_TRACE(leave);
        service.setHandler(&tool, 1);
        tool.setTarget(opening.get());
        drag(tool, tool.horizontalArrow(), {0.5f, 0, 0}, false);
        ASSERT_NE(window->getPosition(), 1.0f);
        if (leave)
            service.setHandler(nullptr, 1);
        else
            tool.setTarget(opening.get());
        EXPECT_EQ(window->getPosition(), 1.0f);
        EXPECT_FALSE(tool.isDragging());
    }
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(ResizeInPlaneTest, EachHandleKeepsTheOppositeEdge)
{
    struct Case
    {
        int handle;
        Ogre::Vector3 offset;
    };
    for (const Case& c : {Case{3, {0.3f, 0, 0}}, Case{1, {0.25f, 0, 0}}, Case{0, {0, 0, 0.2f}}, Case{2, {0, 0, -0.2f}}}) {
        SCOPED_TRACE(c.handle);
        const float left = window->getPosition(), right = left + window->getWidth();
        const float bottom = window->getVPosition(), top = bottom + window->getHeight();
        const Vector2 d = drag(tool, tool.handle(c.handle), c.offset);
        const float newLeft = window->getPosition(), newRight = newLeft + window->getWidth();
        const float newBottom = window->getVPosition(), newTop = newBottom + window->getHeight();
        switch (c.handle) {
        case 3: // the position moves by the width lost
            EXPECT_NEAR(newLeft, left + d.x, 1e-4f);
            EXPECT_NEAR(newRight, right, 1e-4f);
            break;
        case 1:
            EXPECT_NEAR(newRight, right + d.x, 1e-4f);
            EXPECT_EQ(newLeft, left);
            break;
        case 0: // the rectangle starts at the position: it stays
            EXPECT_NEAR(newTop, top + d.y, 1e-4f);
            EXPECT_EQ(newBottom, bottom);
            break;
        case 2:
            EXPECT_NEAR(newBottom, bottom + d.y, 1e-4f);
            EXPECT_NEAR(newTop, top, 1e-4f);
            break;
        }
        // The label shows the measure the handle changed.
        const std::string expected = DistanceLabel::lengthText(
            c.handle == 0 ? window->getHeight() : c.handle == 2 ? window->getVPosition() : window->getWidth());
        EXPECT_EQ(tool.label()->caption(), expected);
    }
    ASSERT_EQ(commands.undoCount(), 4);
    for (int i = 0; i < 4; ++i)
        commands.undo();
    EXPECT_EQ(window->getPosition(), 1.0f);
    EXPECT_EQ(window->getVPosition(), 0.9f);
    EXPECT_EQ(window->getWidth(), 1.2f);
    EXPECT_EQ(window->getHeight(), 1.2f);
}

// Past the opposite edge a window would get a zero or negative size.
TEST_F(ResizeInPlaneTest, AStepToTheSizeLimitChangesNothing)
{
    const Ogre::Vector3 start = centreOf(tool.handle(1));
    const Ogre::Plane plane(Ogre::Vector3::NEGATIVE_UNIT_Y, tool.handle(1)->worldBounds().getMinimum());
    const QPoint from = pixelOf(start);
    press(tool, from);
    moveTo(tool, pixelOf(start + Ogre::Vector3(-0.6f, 0, 0)));
    const float accepted = window->getWidth();
    EXPECT_NEAR(accepted, 0.6f, 0.02f);
    // The first pixel whose ray leaves a width of 0.01 m or less, then one past the opposite edge.
    QPoint nearEdge = pixelOf(start + Ogre::Vector3(-1.18f, 0, 0));
    while (1.2f + onPlane(nearEdge, plane).x - onPlane(from, plane).x > ResizeInPlaneHandler::MinimumExtent)
        nearEdge.rx() -= 1;
    EXPECT_GT(1.2f + onPlane(nearEdge, plane).x - onPlane(from, plane).x, 0);
    for (const QPoint& to : {nearEdge, pixelOf(start + Ogre::Vector3(-1.5f, 0, 0))}) {
        moveTo(tool, to);
        EXPECT_EQ(window->getWidth(), accepted) << to.x();
        EXPECT_EQ(window->getPosition(), 1.0f);
    }
    release(tool, from);
    EXPECT_GT(window->getWidth(), ResizeInPlaneHandler::MinimumExtent);
}

// A window without height has no anchor ratio to divide out; it grows from its bottom.
TEST_F(ResizeInPlaneTest, AZeroHeightGrowsFromItsBottomEdge)
{
    window->setSizeInPlane(1.2f, 0);
    drag(tool, tool.handle(0), {0, 0, 0.4f});
    EXPECT_TRUE(std::isfinite(window->getVPosition()));
    EXPECT_EQ(window->getVPosition(), 0.9f);
    EXPECT_GT(window->getHeight(), 0.3f);
}

TEST_F(ResizeInPlaneTest, OfTwoHandlesUnderTheMouseBothLightAndTheLaterDrags)
{
    // A window without size: the top handle spans x 0.9-1.1, z 1.0-1.1 of the wall plane, the
    // right one x 1.1-1.2, z 0.8-1.0. A ray inside the wall's plane crosses both.
    window->setSizeInPlane(0, 0);
    FixedRayView grazing;
    grazing.ray = Ogre::Ray(Ogre::Vector3(0.5f, 0, 1.55f), Ogre::Vector3(1, 0, -1).normalisedCopy());
    View3DMouseEvent e = mouse(0, 0);
    EXPECT_FALSE(tool.mouseMoved(&e, &grazing));
    EXPECT_TRUE(e.overGizmo);
    for (int k = 0; k < 4; ++k) {
        NativeMeshObject* handle = tool.handle(k);
        EXPECT_EQ(handle->highlightTwin() && handle->highlightTwin()->isAttached(), k < 2) << k;
    }
    e = mouse(0, 0, View3DLeftButton);
    ASSERT_TRUE(tool.mousePressed(&e, &grazing));
    EXPECT_EQ(tool.pickedPart(), 1);

    // Straight into the wall 0.3 m further along: the width grows, the height stays.
    const Ogre::Vector3 hit = grazing.ray.getPoint(grazing.ray.intersects(tool.handle(1)->worldBounds()).second);
    FixedRayView along;
    along.ray = Ogre::Ray(Ogre::Vector3(hit.x + 0.3f, -5, hit.z), Ogre::Vector3::UNIT_Y);
    e = mouse(0, 0);
    tool.mouseMoved(&e, &along);
    EXPECT_NEAR(window->getWidth(), 0.3f, 1e-5f);
    EXPECT_EQ(window->getHeight(), 0);
    e = mouse(0, 0, View3DLeftButton);
    tool.mouseReleased(&e, &along);
}

TEST_F(ResizeInPlaneTest, LeavingTheSlotMidDragRestoresAndRecordsNothing)
{
    drag(tool, tool.handle(0), {0, 0, 0.3f}, false);
    ASSERT_NE(window->getHeight(), 1.2f);
    service.setHandler(nullptr, 1);
    EXPECT_EQ(window->getHeight(), 1.2f);
    EXPECT_EQ(window->getVPosition(), 0.9f);
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(InPlaneTest, DeletedInPlaneToolsLeaveNothingInTheScene)
{
    const SceneCounts before = sceneCounts();
    {
        MoveInPlaneHandler move;
        ResizeInPlaneHandler resize;
        service.setHandler(&move, 1);
        move.setTarget(opening.get());
        service.setHandler(&resize, 1);
        resize.setTarget(opening.get());
        moveTo(resize, QPoint(400, 300));
        service.setHandler(nullptr, 1);
    }
    EXPECT_EQ(sceneCounts(), before);
}

} // namespace
