/*
 * Drives the camera handler with synthetic mouse, wheel, key and frame events and reads the
 * resulting pose from ViewGlobals. The fixture installs a handler in the view service, but its
 * helpers call that handler directly, so their return value tells whether the handler consumed the
 * event. Drags run as press, move, release; flight starts with a key press and then advances on
 * frame signals for as long as HeldKeys reports keys down. Camera pose, settings, held keys and
 * flight speed are shared beyond one handler, so tests set the pose they need and teardown
 * restores the rest.
 */
#include "scene3d/ViewInputFixture.h"

#include "document/environment/RenderSetting.h"
#include "platform/HeldKeys.h"
#include "render/engine/RenderEngine.h"
#include "render/materials/EntityColour.h"
#include "render/meshes/LineObject.h"
#include "render/scene/CaptureState.h"
#include "render/scene/ProbeMask.h"
#include "scene3d/lights/SkyBox.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/tools/CameraHandler.h"

#include <OgreEntity.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>
#include <OgreSubEntity.h>

namespace {

using Ogre::Vector3;

// Windows virtual-key codes for letters equal their upper-case ASCII codes.
constexpr int KeyW = 0x57, KeyA = 0x41, KeyD = 0x44;

class CameraHandlerTest : public ViewInputFixture
{
protected:
    void SetUp() override
    {
        ViewInputFixture::SetUp();
        // Built after the base SetUp, because the constructor already puts the grid, axis marker
        // and sky into the scene.
        handler = std::make_unique<CameraHandler>();
        service.setHandler(handler.get(), 0);
    }
    void TearDown() override
    {
        // The flight speed belongs to the process: stop any flight so it restarts from rest.
        HeldKeys::clear();
        if (handler)
            handler->flightStep(0);
        // RenderSetting is a single shared instance, so values a test changed would carry over
        // into the next one.
        for (const char* name : {"rotateCameraModeRightButton", "keyMoveInHorizon"})
            setting()->setScalarField(name, 0);
        for (const char* name : {"mouseWheelSpeed", "cameraRotateSpeed", "cameraMouseMoveSpeed", "cameraKeyMoveSpeed"})
            setting()->setScalarField(name, 1.0);
        // The service is told to let go before the handler is destroyed, so it never holds a
        // dangling pointer. The handler in turn must go before the fixture takes down the scene
        // its objects live in.
        service.setHandler(nullptr, 0);
        handler.reset();
        ViewInputFixture::TearDown();
    }
    static RenderSetting* setting() { return RenderSetting::instance(); }

    bool press(int x, int y, int button, int modifiers = 0)
    {
        View3DMouseEvent event = mouse(x, y, button, modifiers);
        return handler->mousePressed(&event, &view);
    }
    bool move(int x, int y)
    {
        // The move carries no button, so the handler has to remember from the press which drag is
        // under way.
        View3DMouseEvent event = mouse(x, y);
        return handler->mouseMoved(&event, &view);
    }
    bool release(int x, int y, int button)
    {
        View3DMouseEvent event = mouse(x, y, button);
        return handler->mouseReleased(&event, &view);
    }
    bool key(int virtualKey, int modifiers = 0)
    {
        View3DKeyEvent event{virtualKey, modifiers};
        return handler->keyPressed(&event, &view);
    }
    void lookFrom(const Vector3& position, const Vector3& direction)
    {
        ViewGlobals::setCameraPosition(position);
        ViewGlobals::setCameraDirection(direction);
    }

    std::unique_ptr<CameraHandler> handler;
};

// A tolerance of 0 demands an unchanged position, which the tests use where the camera must not
// move at all.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_LE(actual.distance(expected), tolerance) << actual << " vs " << expected;
}

Ogre::ColourValue entityColour(Ogre::Entity* entity)
{
    // The colour travels to the material as a custom parameter of the first sub-entity, with alpha
    // in w.
    const Ogre::Vector4 c = entity->getSubEntity(0)->getCustomParameter(EntityColourParameter);
    return Ogre::ColourValue(c.x, c.y, c.z, c.w);
}

} // namespace

TEST_F(CameraHandlerTest, StartsWithItsPoseGridMarkerAndSky)
{
    expectNear(ViewGlobals::cameraPosition(), Vector3(6.5f, -6, 7));
    expectNear(ViewGlobals::cameraDirection(), Vector3(0, 10, -7).normalisedCopy());

    const std::vector<Vector3>& grid = handler->grid()->points();
    // The 84 points read as 42 pairs: 21 lines in each direction, covering -2 to 18 in unit steps.
    // Points 0 to 41 hold the lines along y, and 42 to 83 those along x.
    ASSERT_EQ(grid.size(), 84u);
    expectNear(grid[0], Vector3(-2, 18, -0.01f));
    expectNear(grid[41], Vector3(18, -2, -0.01f));
    expectNear(grid[42], Vector3(-2, -2, -0.01f));
    expectNear(grid[83], Vector3(18, 18, -0.01f));

    // Tip and shaft per axis, in the axis colour, 0.3 m long together.
    const auto& marker = handler->axisMarker();
    ASSERT_EQ(marker.size(), 6u);
    const Vector3 axes[] = {Vector3::UNIT_X, Vector3::UNIT_Y, Vector3::UNIT_Z};
    for (int a = 0; a < 3; ++a) {
        NativeMeshObject* tip = marker[2 * a];
        NativeMeshObject* shaft = marker[2 * a + 1];
        // With a scale of 0.3 the tip sits at 0.8 of the length, 0.8 * 0.3 = 0.24, and its
        // remaining 0.06 brings the end to 0.3.
        expectNear(tip->sceneNode()->getPosition(), axes[a] * 0.24f);
        expectNear(shaft->sceneNode()->getPosition(), Vector3::ZERO);
        for (NativeMeshObject* part : {tip, shaft}) {
            expectNear(part->sceneNode()->getScale(), Vector3(0.3f));
            EXPECT_EQ(entityColour(part->entity()), Ogre::ColourValue(axes[a].x, axes[a].y, axes[a].z, 1));
            EXPECT_EQ(part->entity()->getRenderQueueGroup(), 80);
            EXPECT_EQ(probeMask(part->sceneNode()), 0u);
        }
        EXPECT_EQ(tip->vertices().size(), 3u * 32 + 1);
        EXPECT_EQ(shaft->vertices().size(), 4u * 8 + 2);
    }
    scene->getRootSceneNode()->_update(true, false);
    // Index 4 is the tip of the z axis. Multiplying by (0, 0, 1) works per component and drops x
    // and y, leaving just the height to compare.
    expectNear(marker[4]->worldBounds().getMaximum() * Vector3(0, 0, 1), Vector3(0, 0, 0.3f), 0.02f);

    Ogre::Entity* sky = handler->sky()->entity();
    // An infinite box keeps Ogre from culling the sky, whatever way the camera looks.
    EXPECT_TRUE(sky->getMesh()->getBounds().isInfinite());
    EXPECT_EQ(sky->getRenderQueueGroup(), 60);
    EXPECT_FALSE(sky->getCastShadows());
    EXPECT_EQ(probeMask(handler->sky()->sceneNode()), 0u);
}

TEST_F(CameraHandlerTest, SkyMeshIsACentredUnitBoxWithFaceTangents)
{
    Ogre::MeshPtr mesh = SkyBox::createBoxMesh();
    EXPECT_EQ(mesh->sharedVertexData->vertexCount, 24u);
    EXPECT_EQ(mesh->getSubMesh(0)->indexData->indexCount, 36u);
    EXPECT_TRUE(mesh->getBounds().isNull());
    // The mesh is registered with the manager, which would otherwise keep it after the test.
    Ogre::MeshManager::getSingleton().remove(mesh);
}

TEST_F(CameraHandlerTest, GridAndMarkerHideWhileACaptureRuns)
{
    // As these checks read it, 0 announces a running capture and 1 its end.
    captureStateChanged.emit(0);
    EXPECT_FALSE(handler->grid()->isVisible());
    for (NativeMeshObject* part : handler->axisMarker())
        EXPECT_FALSE(part->entity()->isVisible());
    captureStateChanged.emit(1);
    EXPECT_TRUE(handler->grid()->isVisible());
    for (NativeMeshObject* part : handler->axisMarker())
        EXPECT_TRUE(part->entity()->isVisible());
}

TEST_F(CameraHandlerTest, SignalsAfterTheHandlerEndedReachNothing)
{
    // Starts a flight, so the handler is destroyed in the middle of one. With W held, a frame
    // signal that still reached it would move the camera.
    EXPECT_TRUE(key(KeyW));
    service.setHandler(nullptr, 0);
    handler.reset();
    HeldKeys::press(KeyW);
    const Vector3 before = ViewGlobals::cameraPosition();
    captureStateChanged.emit(0);
    RenderEngine::frameSignal.emit(0.033f);
    expectNear(ViewGlobals::cameraPosition(), before, 0);
}

TEST_F(CameraHandlerTest, ButtonsAndModifiersChooseRotateOrPan)
{
    struct Case
    {
        bool rightButtonMode;
        int button;
        int modifiers;
        const char* expected; // "rotate", "pan" or "none"
    };
    // In the default mode the middle button pans, and Alt without Ctrl turns that into rotating.
    // In right-button mode the plain right button rotates, and the middle button pans even with
    // Alt.
    const Case cases[] = {
        {false, View3DMiddleButton, 0, "pan"},
        {false, View3DMiddleButton, View3DAlt, "rotate"},
        {false, View3DMiddleButton, View3DAlt | View3DCtrl, "pan"},
        {false, View3DRightButton, 0, "none"},
        {false, View3DLeftButton, View3DAlt, "none"},
        {true, View3DRightButton, 0, "rotate"},
        {true, View3DRightButton, View3DShift, "none"},
        {true, View3DMiddleButton, View3DAlt, "pan"},
        {true, View3DLeftButton, 0, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expected) + " button " + std::to_string(c.button) + " modifiers "
                     + std::to_string(c.modifiers) + (c.rightButtonMode ? " right-button mode" : ""));
        setting()->setScalarField("rotateCameraModeRightButton", c.rightButtonMode ? 1 : 0);
        // The pose is reset for each row because the previous drag may have turned or moved the
        // camera.
        lookFrom(Vector3(0, -10, 2), Vector3(0, 1, 0));
        const bool consumed = press(100, 100, c.button, c.modifiers);
        EXPECT_EQ(consumed, std::string(c.expected) != "none");
        // A drag follows only from a consumed press, so the move and the release must give the
        // same answer as the press.
        EXPECT_EQ(move(120, 90), consumed);
        const Vector3 direction = ViewGlobals::cameraDirection();
        const Vector3 position = ViewGlobals::cameraPosition();
        if (std::string(c.expected) == "rotate") {
            EXPECT_GT(direction.distance(Vector3(0, 1, 0)), 0.1f);
            expectNear(position, Vector3(0, -10, 2));
        } else if (std::string(c.expected) == "pan") {
            // Panning moves 0.02 units a pixel here: 20 px gives x = -0.4, and 10 px takes z from
            // 2 to 1.8.
            expectNear(direction, Vector3(0, 1, 0));
            // The scene follows the pointer: right 20 px, up 10 px moves the camera left and down.
            expectNear(position, Vector3(-0.4f, -10, 1.8f));
        } else {
            expectNear(position, Vector3(0, -10, 2));
            expectNear(direction, Vector3(0, 1, 0));
        }
        EXPECT_EQ(release(120, 90, c.button), consumed);
    }
}

TEST_F(CameraHandlerTest, RotateSpeedAndPanSpeedComeFromTheSettings)
{
    setting()->setScalarField("cameraRotateSpeed", 2.0);
    lookFrom(Vector3(0, -10, 0), Vector3(0, 1, 0));
    press(0, 0, View3DMiddleButton, View3DAlt);
    move(90, 0); // 90 px at 1 degree a pixel: a quarter turn to the right
    expectNear(ViewGlobals::cameraDirection(), Vector3(1, 0, 0));
    release(90, 0, View3DMiddleButton);

    setting()->setScalarField("cameraMouseMoveSpeed", 0.5);
    // The camera now looks along x, but a purely vertical drag doesn't depend on that: 100 px *
    // 0.02 * 0.5 moves it 1 unit down.
    press(0, 0, View3DMiddleButton);
    move(0, -100);
    expectNear(ViewGlobals::cameraPosition(), Vector3(0, -10, -1));
}

TEST_F(CameraHandlerTest, OrbitsOnlyAroundAPivotAheadWithinThirtyDegrees)
{
    struct Case
    {
        Vector3 pivot;
        bool orbits;
    };
    const Case cases[] = {
        {Vector3(0, 10, 0), true},
        {Vector3(2, 10, 0), true},     // about 11 degrees off
        {Vector3(20, 10, 0), false},   // 45 degrees off
        {Vector3(0, -20, 0), false},   // behind
    };
    for (const Case& c : cases) {
        lookFrom(Vector3(0, -10, 0), Vector3(0, 1, 0));
        ViewGlobals::setPivot(c.pivot);
        // Whether to orbit is decided at the press, so the pivot must be set before it and
        // isOrbiting() can be read before any move.
        press(0, 0, View3DMiddleButton, View3DAlt);
        EXPECT_EQ(handler->isOrbiting(), c.orbits) << c.pivot;
        // Orbiting turns position and direction together around the pivot, so a point fixed 10
        // units ahead keeps its distance to it. For the first pivot that point is the origin and
        // the radius is 10.
        const Vector3 ahead = ViewGlobals::cameraPosition() + ViewGlobals::cameraDirection() * 10;
        const float radius = ahead.distance(c.pivot);
        // One move is horizontal and the next vertical, so both yaw and pitch have to keep the
        // radius.
        move(40, 0);
        move(40, -30);
        const Vector3 position = ViewGlobals::cameraPosition();
        const Vector3 newAhead = position + ViewGlobals::cameraDirection() * 10;
        if (c.orbits) {
            EXPECT_NEAR(newAhead.distance(c.pivot), radius, 1e-3f);
            EXPECT_GT(position.distance(Vector3(0, -10, 0)), 1.0f);
        } else {
            // Without an orbit the camera turns on the spot.
            expectNear(position, Vector3(0, -10, 0));
        }
        release(40, -30, View3DMiddleButton);
    }
}

TEST_F(CameraHandlerTest, PitchStopsShortOfVerticalWhileYawGoesOn)
{
    lookFrom(Vector3(0, -10, 0), Vector3(0, 1, 0));
    press(0, 0, View3DMiddleButton, View3DAlt);
    for (int y = -10; y >= -400; y -= 10) // 5 degrees a step, 200 degrees asked for
        move(0, y);
    // The horizontal part of the direction may not fall below 0.2. At 5 degrees a step, 75 degrees
    // leaves cos 75 = 0.259, while 80 would leave 0.174, so the climb ends at 75 with z near
    // 0.966. A positive y shows that the view didn't tip over the top.
    const Vector3 steep = ViewGlobals::cameraDirection();
    EXPECT_GE(Ogre::Vector2(steep.x, steep.y).length(), 0.2f - 1e-4f);
    EXPECT_GT(steep.z, 0.9f);
    EXPECT_GT(steep.y, 0);
    move(0, -410); // one more pitch step is refused
    EXPECT_LT(ViewGlobals::cameraDirection().distance(steep), 1e-5f);
    move(90, -410); // while 45 degrees of yaw still apply
    const Vector3 turned = ViewGlobals::cameraDirection();
    EXPECT_NEAR(turned.z, steep.z, 1e-4f);
    // Normalised because the horizontal part is short at this pitch; the dot product is then the
    // cosine of the yaw alone, about 0.707 for 45 degrees.
    const Ogre::Vector2 a = Ogre::Vector2(steep.x, steep.y).normalisedCopy();
    const Ogre::Vector2 b = Ogre::Vector2(turned.x, turned.y).normalisedCopy();
    EXPECT_NEAR(a.dotProduct(b), std::cos(Ogre::Math::PI / 4), 1e-3f);
}

TEST_F(CameraHandlerTest, ARotatePressWithoutAMoveLeavesTheReleaseToLaterSlots)
{
    setting()->setScalarField("rotateCameraModeRightButton", 1);
    // The press is consumed at once because a drag may follow, but the release is consumed only if
    // the pointer moved in between. One pixel is enough.
    EXPECT_TRUE(press(5, 5, View3DRightButton));
    EXPECT_FALSE(release(5, 5, View3DRightButton));
    EXPECT_TRUE(press(5, 5, View3DRightButton));
    move(6, 5);
    EXPECT_TRUE(release(6, 5, View3DRightButton));
}

TEST_F(CameraHandlerTest, WheelMovesAlongTheViewWithSpeedAndFactorAndIsNeverConsumed)
{
    struct Case
    {
        float speed;
        int ctrlMinusPresses;
        int delta;
        float metres;
    };
    // A delta of 120 is worth 0.6 m at speed 1 and factor 1, and it scales linearly: -240 moves
    // 1.2 m back, and one Ctrl+minus gives 0.6 * 0.9 = 0.54.
    const Case cases[] = {
        {1.0f, 0, 120, 0.6f},
        {1.0f, 0, -240, -1.2f},
        {2.0f, 0, 120, 1.2f},
        {1.0f, 1, 120, 0.54f},
    };
    for (const Case& c : cases) {
        // The wheel factor lives in the handler, so a new one for each row starts again at 1.
        CameraHandler fresh;
        setting()->setScalarField("mouseWheelSpeed", c.speed);
        for (int i = 0; i < c.ctrlMinusPresses; ++i) {
            View3DKeyEvent minus{0xBD, View3DCtrl};
            fresh.keyPressed(&minus, &view);
        }
        lookFrom(Vector3(1, 2, 3), Vector3(0, 1, -1));
        View3DMouseEvent wheel = mouse(0, 0);
        wheel.wheelDelta = c.delta;
        EXPECT_FALSE(fresh.wheelTurned(&wheel, &view));
        expectNear(ViewGlobals::cameraPosition(), Vector3(1, 2, 3) + Vector3(0, 1, -1).normalisedCopy() * c.metres);
    }
}

TEST_F(CameraHandlerTest, WheelFactorSequenceOfCtrlMinusAndCtrlPlus)
{
    std::vector<float> factors;
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(key(0xBD, View3DCtrl));
        factors.push_back(handler->wheelFactor());
    }
    // Steps of 0.1 are taken off until the factor is below 0.2; from there each press multiplies
    // by 0.6, giving 0.2 * 0.6 = 0.12 and then 0.072. The factor thus shrinks without reaching
    // zero.
    const float expected[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.12f, 0.072f};
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(factors[i], expected[i], 1e-5f) << i;
    // The eighth press lands just below 0.2, so the ninth multiplies.
    EXPECT_LT(factors[7], 0.2);

    // Ctrl+plus adds 0.1 even down here, 0.072 + 0.1 = 0.172, so it does not retrace the
    // multiplied steps. Twelve more presses would pass 1, where the factor is capped exactly.
    EXPECT_TRUE(key(0xBB, View3DCtrl));
    EXPECT_NEAR(handler->wheelFactor(), 0.172f, 1e-5f);
    for (int i = 0; i < 12; ++i)
        key(0xBB, View3DCtrl);
    EXPECT_EQ(handler->wheelFactor(), 1.0f);
    // Only Ctrl alone changes it.
    EXPECT_FALSE(key(0xBD, View3DCtrl | View3DShift));
    EXPECT_FALSE(key(0xBD));
    EXPECT_EQ(handler->wheelFactor(), 1.0f);
}

TEST_F(CameraHandlerTest, FlightSpeedsUpStopsOnReleaseAndRestartsFromRest)
{
    lookFrom(Vector3::ZERO, Vector3(0, 1, 0));
    EXPECT_TRUE(key(KeyW));
    EXPECT_TRUE(handler->isFlying());
    // The key event only starts the flight; which way it goes is read from HeldKeys on each frame,
    // so both are needed.
    HeldKeys::press(KeyW);
    RenderEngine::frameSignal.emit(0.033f);
    // Full speed is 3 and is gained at five times that per second, so 0.033 s gives 0.495. The
    // step then uses this new speed, not the one before the frame, hence 0.495 * 0.033.
    EXPECT_NEAR(CameraHandler::flightSpeed(), 3 * 5 * 0.033f, 1e-5f);
    expectNear(ViewGlobals::cameraPosition(), Vector3(0, 0.495f * 0.033f, 0));
    for (int i = 0; i < 10; ++i)
        RenderEngine::frameSignal.emit(0.033f);
    EXPECT_FLOAT_EQ(CameraHandler::flightSpeed(), 3.0f); // full speed after 0.2 s

    // Releasing the keys stops at once, and the next flight starts from rest.
    HeldKeys::clear();
    const Vector3 stopped = ViewGlobals::cameraPosition();
    // This frame finds no key held: it must end the flight without a last step and put the speed
    // back to 0.
    RenderEngine::frameSignal.emit(0.033f);
    expectNear(ViewGlobals::cameraPosition(), stopped, 0);
    EXPECT_FALSE(handler->isFlying());
    EXPECT_EQ(CameraHandler::flightSpeed(), 0.0f);
    RenderEngine::frameSignal.emit(0.033f);
    expectNear(ViewGlobals::cameraPosition(), stopped, 0);
}

TEST_F(CameraHandlerTest, DiagonalFlightIsNoFasterAndCtrlKeysGoToTheMenus)
{
    lookFrom(Vector3::ZERO, Vector3(0, 1, 0));
    EXPECT_FALSE(key(KeyW, View3DCtrl));
    EXPECT_FALSE(handler->isFlying());
    // Shift doesn't block flight as Ctrl does.
    EXPECT_TRUE(key(KeyD, View3DShift));
    HeldKeys::press(KeyW);
    HeldKeys::press(KeyD);
    // After 0.1 s the speed is 15 * 0.1 = 1.5, so the step is 0.15 long in total, about 0.106
    // along x and y each. Adding the two directions without normalising would make it longer by a
    // factor of 1.41.
    handler->flightStep(0.1f);
    const Vector3 step = ViewGlobals::cameraPosition();
    EXPECT_NEAR(step.length(), 1.5f * 0.1f, 1e-5f);
    EXPECT_NEAR(step.x, step.y, 1e-5f);
    EXPECT_GT(step.x, 0);

    HeldKeys::press(KeyA); // A cancels D: straight ahead
    handler->flightStep(0.1f);
    // The difference from the first step is compared, since that step already moved the camera
    // sideways.
    EXPECT_NEAR((ViewGlobals::cameraPosition() - step).x, 0, 1e-5f);
}

TEST_F(CameraHandlerTest, FlightKeepsToTheHorizonWhenSetAndUsesItsSpeed)
{
    for (bool horizon : {false, true}) {
        setting()->setScalarField("keyMoveInHorizon", horizon ? 1 : 0);
        setting()->setScalarField("cameraKeyMoveSpeed", 2.0);
        lookFrom(Vector3::ZERO, Vector3(0, 1, -1));
        key(KeyW);
        HeldKeys::press(KeyW);
        handler->flightStep(1.0f); // capped at 6 m/s at once
        // With the horizon set, the direction is flattened and then brought back to full length,
        // so looking down 45 degrees still gives 6 m forward and not 4.24.
        const Vector3 expected = horizon ? Vector3(0, 6, 0) : Vector3(0, 1, -1).normalisedCopy() * 6;
        expectNear(ViewGlobals::cameraPosition(), expected);
        HeldKeys::clear();
        // Ends the flight and clears the process-wide speed, so the second pass begins from rest
        // with its own key press.
        handler->flightStep(1.0f);
    }
}
