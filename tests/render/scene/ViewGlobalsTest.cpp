/*
 * Checks the camera state that ViewGlobals keeps in static members: placement, axes, change
 * signals and the pivot. The fixture creates a camera on a node and hands both to ViewGlobals
 * before each test, as the setters and getters work on them. Since that state outlives a test,
 * listeners are disconnected afterwards.
 */
#include "render/HeadlessEngineFixture.h"

#include "render/scene/ProbeMask.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {

class ViewGlobalsTest : public HeadlessEngineFixture
{
protected:
    // The base set-up has to come first, because the camera and its node are created from its
    // scene.
    void SetUp() override
    {
        HeadlessEngineFixture::SetUp();
        ViewGlobals::camera = scene->createCamera("MainCamera");
        ViewGlobals::cameraNode = scene->createSceneNode("mainCameraNode");
        ViewGlobals::cameraNode->attachObject(ViewGlobals::camera);
        ViewGlobals::camera->setAspectRatio(800.0f / 600.0f);
        ViewGlobals::camera->setNearClipDistance(0.15f);
    }
    // Listeners capture variables local to a test by reference, so they must be gone before
    // anything can signal again.
    void TearDown() override
    {
        ViewGlobals::cameraChanged.disconnectAll();
        ViewGlobals::cameraMoved.disconnectAll();
        HeadlessEngineFixture::TearDown();
    }
};

void expectNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected)
{
    EXPECT_LT(actual.distance(expected), 1e-5f) << actual << " vs " << expected;
}

} // namespace

// The camera looks along its local -z, and right is direction cross up: (0, 1, 0) x (0, 0, 1) =
// (1, 0, 0).
TEST_F(ViewGlobalsTest, LookingAlongYGivesTheZUpAxes)
{
    ViewGlobals::setCameraPosition(Ogre::Vector3::ZERO);
    ViewGlobals::setCameraDirection(Ogre::Vector3(0, 1, 0));
    expectNear(ViewGlobals::cameraDirection(), Ogre::Vector3(0, 1, 0));
    expectNear(ViewGlobals::cameraRight(), Ogre::Vector3(1, 0, 0));
    expectNear(ViewGlobals::cameraUp(), Ogre::Vector3(0, 0, 1));
}

// A move sends both signals, with cameraMoved first; a turn sends cameraChanged alone. Listeners
// that rely on this order would break if it were swapped.
TEST_F(ViewGlobalsTest, SignalsComeMovedThenChangedAndDirectionOnlyChanged)
{
    std::vector<std::string> order;
    ViewGlobals::cameraMoved.connect([&] { order.push_back("moved"); });
    ViewGlobals::cameraChanged.connect([&] { order.push_back("changed"); });
    ViewGlobals::setCameraPosition(Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(order, (std::vector<std::string>{"moved", "changed"}));
    expectNear(ViewGlobals::cameraPosition(), Ogre::Vector3(1, 2, 3));

    order.clear();
    ViewGlobals::setCameraDirection(Ogre::Vector3(1, 1, -0.5f));
    EXPECT_EQ(order, (std::vector<std::string>{"changed"}));

    // Another node is turned without a word and without touching the camera.
    order.clear();
    const Ogre::Vector3 before = ViewGlobals::cameraDirection();
    Ogre::SceneNode* other = scene->getRootSceneNode()->createChildSceneNode();
    ViewGlobals::setCameraDirection(Ogre::Vector3(-1, 0, 0), other);
    EXPECT_TRUE(order.empty());
    // Turning the node's local -z by its orientation gives the direction it faces.
    expectNear(other->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3(-1, 0, 0));
    expectNear(ViewGlobals::cameraDirection(), before);
}

// A direction along z leaves no right axis, as its cross product with the z up axis is zero, and a
// zero vector gives no direction at all. Either way the last orientation must stay.
TEST_F(ViewGlobalsTest, ZeroOrVerticalDirectionKeepsTheOrientation)
{
    ViewGlobals::setCameraDirection(Ogre::Vector3(1, 1, 0));
    // Taken once before the loop, so a small drift adding up over the three calls would show as
    // well.
    const Ogre::Quaternion before = ViewGlobals::cameraNode->getOrientation();
    for (const Ogre::Vector3& direction : {Ogre::Vector3::ZERO, Ogre::Vector3(0, 0, -1), Ogre::Vector3(0, 0, 3)}) {
        ViewGlobals::setCameraDirection(direction);
        const Ogre::Quaternion after = ViewGlobals::cameraNode->getOrientation();
        EXPECT_FALSE(after.isNaN());
        EXPECT_TRUE(after.equals(before, Ogre::Radian(1e-6f)));
    }
}

// Clearing withdraws only the valid flag; pivot() still returns the last point, so callers have to
// ask pivotValid() to tell the two apart.
TEST_F(ViewGlobalsTest, PivotClearedKeepsThePoint)
{
    ViewGlobals::setPivot(Ogre::Vector3(1, 2, 3));
    EXPECT_TRUE(ViewGlobals::pivotValid());
    ViewGlobals::clearPivot();
    EXPECT_FALSE(ViewGlobals::pivotValid());
    EXPECT_EQ(ViewGlobals::pivot(), Ogre::Vector3(1, 2, 3));
}
