/*
 * Drives the rotate tool with mouse events at pixels projected from its picking sphere, then
 * checks the target's orientation, the picked ring and the undo list. A drag runs from press
 * through moves to release. Release records one undo step, while Escape or clearing the target
 * puts the starting orientation back and records none. The tool must be in a service slot and have
 * a target before it is used, and must leave the slot before it is deleted.
 */
#include "GizmoToolFixture.h"

#include "foundation/DeferredCallQueue.h"
#include "scene3d/NativeMeshObject.h"
#include "scene3d/Rotate3DViewHandler.h"

#include <OgreSceneNode.h>

namespace {

// Something turnable that is no entity, offering only the z axis, as the sun's proxy does.
struct ZOnlyRotatable : DestroySender, IRotatable3DEntity
{
    void setPosition3d(const Ogre::Vector3& p) override { position = p; }
    Ogre::Vector3 position3d() override { return position; }
    void setOrientation(const Ogre::Quaternion& q) override { orientation3 = q; }
    Ogre::Quaternion orientation() override { return orientation3; }
    // The value 4 is 1 shifted left by 2, which matches ring index 2, the one ring the test below
    // finds visible.
    int rotationAxes() override { return 4; }
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Quaternion orientation3 = Ogre::Quaternion::IDENTITY;
};

class Rotate3DViewHandlerTest : public GizmoToolFixture
{
protected:
    void SetUp() override
    {
        GizmoToolFixture::SetUp();
        service.setHandler(&tool, 1);
        tool.setTarget(entity, object);
    }
    void TearDown() override
    {
        // The slot is emptied first so that the service holds no pointer to the tool when it is
        // deleted. The deletion comes before the base TearDown because the tool has nodes in the
        // scene.
        service.setHandler(nullptr, 1);
        owned.reset();
        GizmoToolFixture::TearDown();
    }

    // The point of the picking sphere at 45 degrees between the given axes, on the camera side.
    Ogre::Vector3 spherePoint(const Ogre::Vector3& a, const Ogre::Vector3& b)
    {
        const float r = tool.gizmoScale();
        // The sum of two perpendicular unit axes has length 1.41, so it is normalised before
        // scaling. With x, minus y and a radius of 1.5 the offset is about (1.06, -1.06, 0), which
        // lies on the z ring.
        return entity->position3d() + (a + b).normalisedCopy() * r;
    }

    static bool turnedBy(const Ogre::Quaternion& q, float degrees, const Ogre::Vector3& axis)
    {
        return q.equals(Ogre::Quaternion(Ogre::Degree(degrees), axis), Ogre::Degree(1e-3f));
    }

    // Made and ended while the engine runs.
    std::unique_ptr<Rotate3DViewHandler> owned = std::make_unique<Rotate3DViewHandler>();
    // Bound to the object that owned holds, so it must stay declared after owned and must not be
    // used once TearDown has reset it.
    Rotate3DViewHandler& tool = *owned;
};

TEST_F(Rotate3DViewHandlerTest, NinetyPixelsAlongTheTangentTurnNinetyDegreesAcrossItNone)
{
    const QPoint from = pixelOf(spherePoint(Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_Y));
    bool consumed = false;
    press(tool, from, View3DLeftButton, &consumed);
    ASSERT_TRUE(consumed);
    ASSERT_EQ(tool.pickedRing(), 2);

    // The ring's tangent on screen, from the same projections the tool uses.
    const Ogre::Vector3 hit = onPlane(from, Ogre::Plane(Ogre::Vector3::UNIT_Z, 0));
    // The z axis crossed with the outward direction gives the way the point moves in a positive
    // turn: (0.71, -0.71, 0) becomes (0.71, 0.71, 0).
    const Ogre::Vector3 t = Ogre::Vector3::UNIT_Z.crossProduct(hit.normalisedCopy());
    const Ogre::Vector2 direction = (ViewGlobals::worldToScreen(hit + t) - ViewGlobals::worldToScreen(hit)).normalisedCopy();
    const QPoint along = from + QPoint(int(std::lround(direction.x * 90)), int(std::lround(direction.y * 90)));
    // The mouse can only move by whole pixels, so the expected angle is taken from the rounded
    // offset, at one degree for each pixel along the tangent.
    const float expected = direction.dotProduct(Ogre::Vector2(along.x() - from.x(), along.y() - from.y()));
    EXPECT_NEAR(expected, 90, 1);
    moveTo(tool, along);
    const Ogre::Quaternion dragged = entity->orientation();
    EXPECT_TRUE(turnedBy(dragged, expected, Ogre::Vector3::UNIT_Z)) << dragged;

    // The tangent turned by a right angle on screen. Rounding shifts each coordinate by at most
    // 0.5, so at most about 0.71 pixels remain along the tangent, below the limit of 1 checked
    // next.
    const QPoint across = from + QPoint(int(std::lround(-direction.y * 90)), int(std::lround(direction.x * 90)));
    moveTo(tool, across);
    const float acrossAngle = direction.dotProduct(Ogre::Vector2(across.x() - from.x(), across.y() - from.y()));
    EXPECT_LT(std::abs(acrossAngle), 1);
    // The angle is measured from the press point, not added up move by move: the 90 degrees of the
    // previous move are gone again.
    EXPECT_TRUE(turnedBy(entity->orientation(), acrossAngle, Ogre::Vector3::UNIT_Z));

    moveTo(tool, along);
    EXPECT_TRUE(release(tool, along));
    EXPECT_EQ(tool.pickedRing(), Rotate3DViewHandler::NoRing);
    // Three moves in one drag still make a single undo step, which leads from the starting
    // orientation straight to the last one.
    ASSERT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_TRUE(entity->orientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(1e-3f)));
    commands.redo();
    EXPECT_TRUE(entity->orientation().equals(dragged, Ogre::Degree(1e-3f)));
}

TEST_F(Rotate3DViewHandlerTest, AZOnlyTargetShowsAndPicksOnlyTheZRing)
{
    auto* proxy = new ZOnlyRotatable;
    // The proxy fills both parameters, being the turnable thing and the sender of the destroy
    // signal in one.
    tool.setTarget(proxy, proxy);
    EXPECT_FALSE(tool.ring(0)->entity()->isVisible());
    EXPECT_FALSE(tool.ring(1)->entity()->isVisible());
    EXPECT_TRUE(tool.ring(2)->entity()->isVisible());

    struct Case
    {
        Ogre::Vector3 a, b;
        int ring;
    };
    // Points where the x and y rings would be; and one on the z ring.
    for (const Case& c : {Case{Ogre::Vector3::UNIT_Z, Ogre::Vector3::NEGATIVE_UNIT_Y, Rotate3DViewHandler::NoRing},
                          Case{Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Z, Rotate3DViewHandler::NoRing},
                          Case{Ogre::Vector3::NEGATIVE_UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_Y, 2}}) {
        // The first two points lie on the circles of rings 0 and 1, which are hidden for this
        // target, so picking has to skip them instead of reporting them.
        const Ogre::Ray ray = view.cameraRayAt(pixelOf(spherePoint(c.a, c.b)).x(), pixelOf(spherePoint(c.a, c.b)).y());
        Ogre::Vector3 hit;
        EXPECT_EQ(tool.pickRing(ray, hit), c.ring);
    }
    // The tool lets go of its target while the proxy still exists.
    tool.clearTarget();
    proxy->destroy();
}

TEST_F(Rotate3DViewHandlerTest, TheSphereGrowsWithDepthWhileTheToleranceStays)
{
    EXPECT_NEAR(tool.gizmoScale(), 1.5f, 1e-5f);
    EXPECT_TRUE(tool.gizmoRoot()->getScale().positionEquals(Ogre::Vector3(1.5f), 1e-5f));
    lookFrom(Ogre::Vector3(0, -4, 0), Ogre::Vector3(0, 1, 0));
    // At a distance of 4 the radius is 0.6, or 0.15 of the distance. The 1.5 before it fits a
    // distance of 10 by the same factor.
    EXPECT_NEAR(tool.gizmoScale(), 0.6f, 1e-5f);
    EXPECT_TRUE(tool.gizmoRoot()->getScale().positionEquals(Ogre::Vector3(0.6f), 1e-5f));

    // A ray whose sphere entry lies 0.06 off the z ring's plane misses, 0.04 off hits.
    for (float offset : {0.04f, 0.06f}) {
        // Straight along y, the ray enters the sphere of radius 0.6 at this point.
        const Ogre::Vector3 entry(0.3f, -std::sqrt(0.36f - 0.09f - offset * offset), offset);
        // The ray starts 3 units before the entry point, well outside the sphere, so its first hit
        // is the entry point and not the far side.
        Ogre::Ray ray(entry - Ogre::Vector3::UNIT_Y * 3, Ogre::Vector3::UNIT_Y);
        Ogre::Vector3 hit;
        const int ring = tool.pickRing(ray, hit);
        EXPECT_EQ(ring, offset < 0.05f ? 2 : Rotate3DViewHandler::NoRing) << offset;
    }
}

// Escape in the tool empties the slots on the next tick: the turn in progress must be
// undone there, with no undo step, and the next target must not be touched.
TEST_F(Rotate3DViewHandlerTest, EscapeMidDragRestoresTheOrientationAndRecordsNothing)
{
    const QPoint from = pixelOf(spherePoint(Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_Y));
    press(tool, from);
    moveTo(tool, from + QPoint(0, 60));
    // Makes sure that the drag has really turned the object, or the check for a restored
    // orientation would prove nothing.
    ASSERT_FALSE(entity->orientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(1)));

    View3DKeyEvent escape;
    escape.virtualKey = 27;
    service.keyPressed(&escape);
    DeferredCallQueue::run();
    EXPECT_EQ(service.handler(1), nullptr);
    EXPECT_TRUE(entity->orientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(1e-3f)));
    EXPECT_EQ(tool.pickedRing(), Rotate3DViewHandler::NoRing);

    HomeObject* other = makeObject(Ogre::AxisAlignedBox(-0.5f, -0.5f, 0, 0.5f, 0.5f, 1));
    PlacedObject3d* otherObject = show(other);
    service.setHandler(&tool, 1);
    tool.setTarget(other, otherObject);
    // No press comes before this move. If the cancelled drag had left any state behind, the other
    // object would turn here or the release would record a step.
    moveTo(tool, from + QPoint(0, 90));
    release(tool, from + QPoint(0, 90));
    EXPECT_TRUE(other->orientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(1e-3f)));
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(Rotate3DViewHandlerTest, ClearTargetMidDragRestoresAndAnUnmovedPressRecordsTheSameTurn)
{
    const QPoint from = pixelOf(spherePoint(Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_Y));
    press(tool, from);
    moveTo(tool, from + QPoint(0, 60));
    tool.clearTarget();
    EXPECT_TRUE(entity->orientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(1e-3f)));
    // The drag ended with the target, so the release is no longer consumed.
    EXPECT_FALSE(release(tool, from));

    service.setHandler(&tool, 1);
    tool.setTarget(entity, object);
    press(tool, from);
    // The right button also ends a drag that the left one began.
    EXPECT_TRUE(release(tool, from, View3DRightButton));
    // A count of exactly 1 covers both halves: the cleared drag recorded nothing, and a press
    // without a move still recorded a step.
    ASSERT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_TRUE(entity->orientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(1e-3f)));
}

TEST_F(GizmoToolFixture, ADeletedRotateToolLeavesNothingInTheScene)
{
    // Counted before the tool is made. The test uses the plain fixture because the other one
    // already holds a rotate tool of its own.
    const SceneCounts before = sceneCounts();
    {
        Rotate3DViewHandler tool;
        service.setHandler(&tool, 1);
        tool.setTarget(entity, object);
        // A hover over the view gives the tool the chance to change its gizmo before it is
        // deleted.
        moveTo(tool, QPoint(400, 300));
        service.setHandler(nullptr, 1);
    }
    EXPECT_EQ(sceneCounts(), before);
}

} // namespace
