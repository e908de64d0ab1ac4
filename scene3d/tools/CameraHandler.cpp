/*
 * Turns mouse, wheel and key events into changes of the camera position and direction kept in
 * ViewGlobals. A press records the starting state in startRotate or startPan, and moves are
 * applied until a release ends the drag. Rotation adds up step by step from the last mouse
 * position, while panning is measured from where the press happened. A flight key only connects
 * flightStep to the frame signal; from then on that method polls the keys itself and disconnects
 * once all four are up.
 */
#include "scene3d/tools/CameraHandler.h"

#include "document/environment/RenderSetting.h"
#include "platform/KeyState.h"
#include "render/engine/RenderEngine.h"
#include "render/materials/EntityColour.h"
#include "render/meshes/LineObject.h"
#include "render/meshes/TubeMeshGenerator.h"
#include "render/scene/CaptureState.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/lights/SkyBox.h"
#include "scene3d/scene/NativeMeshObject.h"

#include <OgreQuaternion.h>

#include <algorithm>

namespace {
constexpr float DegreesToRadians = 0.017453293f;
constexpr int KeyA = 0x41, KeyD = 0x44, KeyS = 0x53, KeyW = 0x57;
constexpr int KeyMinus = 0xBD, KeyPlus = 0xBB;
// Process-wide, as the flight restarts from rest after every stop.
float s_flightSpeed = 0;

NativeMeshObject* markerPart(const Ogre::Vector3& axis, float length, float bottomRadius, float topRadius,
                             int segments)
{
    std::vector<MeshBuildVertex> vertices;
    std::vector<uint16_t> indices;
    TubeMeshGenerator(axis, length, bottomRadius, topRadius, segments, vertices, indices, true, false,
                      Ogre::Vector3::ZERO);
    setAllVertexColours(vertices, 0xFFFFFFFFu);
    auto* part = new NativeMeshObject(vertices, indices);
    part->setScale(Ogre::Vector3(0.3f));
    // The unit axis doubles as the colour: X gives (1, 0, 0), red, Y green and Z blue.
    setEntityColour(part->entity(), Ogre::ColourValue(axis.x, axis.y, axis.z, 1));
    return part;
}

// The marker has the shape of the gizmo arrow with a shaft of 0.8, scaled to 0.3 m.
void buildAxisMarker(std::vector<NativeMeshObject*>& marker)
{
    for (const Ogre::Vector3& axis : {Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Z}) {
        NativeMeshObject* tip = markerPart(axis, 0.2f, 0.1f, 0.0f, 32);
        // The part's own scale does not apply to its position, so the offset is the scaled shaft
        // length: 0.8 * 0.3 = 0.24. The tip then begins where the shaft ends.
        tip->setPosition(axis * 0.24f);
        marker.push_back(tip);
        marker.push_back(markerPart(axis, 0.8f, 0.03f, 0.03f, 8));
    }
}

LineObject* buildGrid()
{
    // Two points per line: 21 lines each way, one unit apart from -2 to 18, make 84 points. The
    // small negative z keeps them from lying in one plane with surfaces at height 0.
    std::vector<Ogre::Vector3> points;
    const float z = -0.01f;
    for (int x = -2; x <= 18; ++x) {
        points.emplace_back(float(x), 18.0f, z);
        points.emplace_back(float(x), -2.0f, z);
    }
    for (int y = -2; y <= 18; ++y) {
        points.emplace_back(-2.0f, float(y), z);
        points.emplace_back(18.0f, float(y), z);
    }
    auto* grid = new LineObject(points);
    grid->setColour(Ogre::ColourValue(0.1f, 0.1f, 0.1f, 1));
    return grid;
}
} // namespace

CameraHandler::CameraHandler()
{
    buildAxisMarker(m_axisMarker);
    m_grid = buildGrid();
    // Together with the direction below, the first view meets the ground at (6.5, 4, 0), inside
    // the grid.
    ViewGlobals::setCameraPosition(Ogre::Vector3(6.5f, -6.0f, 7.0f));
    ViewGlobals::setCameraDirection(Ogre::Vector3(0.0f, 10.0f, -7.0f));
    m_sky = new SkyBox;
    captureStateChanged.connect(this, &CameraHandler::onCaptureStateChanged, 0.5f);
}

CameraHandler::~CameraHandler()
{
    // Both signals outlive the handler (tests and a restarted engine make new ones).
    captureStateChanged.disconnect(this, &CameraHandler::onCaptureStateChanged);
    RenderEngine::frameSignal.disconnect(this, &CameraHandler::flightStep);
    for (NativeMeshObject* part : m_axisMarker)
        delete part;
    delete m_grid;
    delete m_sky;
}

float CameraHandler::flightSpeed()
{
    return s_flightSpeed;
}

void CameraHandler::onCaptureStateChanged(int state)
{
    // Grid and marker show in state 1 only; the sky is left as it is.
    const bool visible = state == 1;
    m_grid->setVisible(visible);
    for (NativeMeshObject* part : m_axisMarker)
        part->setVisible(visible);
}

bool CameraHandler::mousePressed(View3DMouseEvent* event, IView3D*)
{
    // With the setting on, the right button without modifiers rotates and the middle button pans
    // whatever the modifiers. With it off only the middle button counts: Alt alone rotates, and
    // any other combination, Ctrl+Alt included, pans.
    const bool rightButtonMode = RenderSetting::instance()->rotateCameraModeRightButton();
    if (rightButtonMode) {
        if (event->button == View3DRightButton && event->modifiers == 0) {
            startRotate(event->x, event->y);
            return true;
        }
        if (event->button == View3DMiddleButton) {
            startPan(event->x, event->y);
            return true;
        }
        return false;
    }
    if (event->button != View3DMiddleButton)
        return false;
    if (event->modifiers == View3DAlt)
        startRotate(event->x, event->y);
    else
        startPan(event->x, event->y);
    return true;
}

void CameraHandler::startRotate(int x, int y)
{
    m_rotating = true;
    m_lastX = x;
    m_lastY = y;
    m_rotateDirection = ViewGlobals::cameraDirection();
    m_rotated = false;
    m_orbiting = false;
    if (ViewGlobals::pivotValid()) {
        // Orbit only around a pivot ahead of the camera within 30 degrees of the view.
        const Ogre::Vector3 d = (ViewGlobals::pivot() - ViewGlobals::cameraPosition()).normalisedCopy();
        const Ogre::Vector3 v = m_rotateDirection.normalisedCopy();
        const float along = v.dotProduct(d);
        // The vector's length is the sine of the angle between view and pivot, so 0.5 stands for
        // 30 degrees: a pivot 20 degrees off gives 0.34 and is orbited, one 40 degrees off gives
        // 0.64 and the camera turns in place. The sine is as small behind the camera, hence the
        // test on along. A pivot at the camera itself gives along 0 and no orbit.
        m_orbiting = along > 0 && (v * along - d).length() < 0.5f;
    }
}

void CameraHandler::startPan(int x, int y)
{
    m_panning = true;
    m_lastX = x;
    m_lastY = y;
    m_panStart = ViewGlobals::cameraPosition();
}

bool CameraHandler::mouseReleased(View3DMouseEvent*, IView3D*)
{
    if (m_rotating) {
        m_rotating = false;
        // A press without a move leaves its release to the later slots.
        return m_rotated;
    }
    if (m_panning) {
        m_panning = false;
        return true;
    }
    return false;
}

bool CameraHandler::mouseMoved(View3DMouseEvent* event, IView3D*)
{
    if (m_rotating) {
        rotateTo(event->x, event->y);
        return true;
    }
    if (m_panning) {
        // m_lastX and m_lastY stay at the press point during a pan, so each move recomputes the
        // whole offset and no rounding adds up. At speed 1, 10 pixels to the right shift the
        // camera 0.2 to its left, so the scene follows the mouse. Screen y grows downwards, hence
        // the plus for up.
        const float k = RenderSetting::instance()->cameraMouseMoveSpeed() * 0.02f;
        const float dx = float(event->x - m_lastX);
        const float dy = float(event->y - m_lastY);
        ViewGlobals::setCameraPosition(m_panStart - ViewGlobals::cameraRight() * (dx * k)
                                       + ViewGlobals::cameraUp() * (dy * k));
        return true;
    }
    return false;
}

void CameraHandler::rotateTo(int x, int y)
{
    m_rotated = true;
    const Ogre::Vector3 pivot = ViewGlobals::pivot();
    // r runs from the pivot to the point 10 ahead of the camera. Turning r and the direction by
    // the same rotations and stepping back 10 at the end carries the camera around the pivot.
    Ogre::Vector3 r = ViewGlobals::cameraPosition() + ViewGlobals::cameraDirection() * 10 - pivot;
    const float dx = float(x - m_lastX);
    const float dy = float(y - m_lastY);
    m_lastX = x;
    m_lastY = y;
    const float s = RenderSetting::instance()->cameraRotateSpeed() * 0.5f;

    // At rotate speed 1, 10 pixels to the right make 10 * 0.5 = 5 degrees, negative about the
    // upward z axis, so the view turns right.
    const Ogre::Quaternion yaw(Ogre::Radian(-(dx * s) * DegreesToRadians), Ogre::Vector3::UNIT_Z);
    Ogre::Vector3 n = yaw * m_rotateDirection;
    // A yaw keeps the horizontal length, so this refuses only when the view was already too steep.
    // r is then left unturned too, to stay in step with n.
    if (Ogre::Vector2(n.x, n.y).length() < 0.2f)
        n = m_rotateDirection;
    else
        r = yaw * r;

    Ogre::Vector3 flat = ViewGlobals::cameraDirection();
    flat.z = 0;
    flat.normalise();
    // Points horizontally to the right of the view, so moving the mouse down tilts the view down.
    const Ogre::Vector3 pitchAxis = flat.crossProduct(Ogre::Vector3::UNIT_Z).normalisedCopy();
    const Ogre::Quaternion pitch(Ogre::Radian(-(dy * s) * DegreesToRadians), pitchAxis);
    // The view never gets steeper than about 11.5 degrees from straight up or down.
    Ogre::Vector3 t = (pitch * n).normalisedCopy();
    // A refused pitch falls back to n, so the yaw of the same move still counts at the limit.
    if (Ogre::Vector2(t.x, t.y).length() < 0.2f)
        t = n;
    else
        r = pitch * r;

    ViewGlobals::setCameraDirection(t);
    m_rotateDirection = t;
    if (m_orbiting)
        ViewGlobals::setCameraPosition(pivot + r - t * 10);
}

bool CameraHandler::wheelTurned(View3DMouseEvent* event, IView3D*)
{
    // At wheel speed 1 and factor 1, a wheelDelta of 120 moves the camera 0.6 along the view; a
    // negative delta moves it back.
    const float step = RenderSetting::instance()->mouseWheelSpeed() * 0.005f * m_wheelFactor * event->wheelDelta;
    ViewGlobals::setCameraPosition(ViewGlobals::cameraPosition()
                                   + ViewGlobals::cameraDirection().normalisedCopy() * step);
    return false;
}

bool CameraHandler::keyPressed(View3DKeyEvent* event, IView3D*)
{
    const int key = event->virtualKey;
    if (event->modifiers == View3DCtrl) {
        if (key == KeyMinus) {
            const double factor = m_wheelFactor;
            // Above 0.2 the factor drops by 0.1; lower down it shrinks to 0.6 of itself, as from
            // 0.1 to 0.06, so a step does not take it to zero or below, where the wheel would stop
            // or reverse.
            m_wheelFactor = float(factor > 0.2 ? factor - 0.1 : factor * 0.6);
            return true;
        }
        if (key == KeyPlus) {
            m_wheelFactor = float(std::min(double(m_wheelFactor) + 0.1, 1.0));
            return true;
        }
    }
    // Flight keys held with Ctrl are left to other handlers; Shift or Alt does not prevent flight.
    const bool flightKey = key == KeyW || key == KeyA || key == KeyS || key == KeyD;
    if (!flightKey || (event->modifiers & View3DCtrl))
        return false;
    // Key repeats arrive while flying; the flag keeps them from connecting flightStep a second
    // time.
    if (!m_flying) {
        RenderEngine::frameSignal.connect(this, &CameraHandler::flightStep, 0.5f);
        m_flying = true;
    }
    return true;
}

void CameraHandler::stopFlight()
{
    RenderEngine::frameSignal.disconnect(this, &CameraHandler::flightStep);
    m_flying = false;
    s_flightSpeed = 0;
}

void CameraHandler::flightStep(float dt)
{
    const RenderSetting* setting = RenderSetting::instance();
    const float maximum = setting->cameraKeyMoveSpeed() * 3;
    // Reads the keys' present state, so the flight does not depend on key release events reaching
    // the handler.
    const bool a = isKeyDown(KeyA), s = isKeyDown(KeyS), d = isKeyDown(KeyD), w = isKeyDown(KeyW);
    if (!a && !s && !d && !w) {
        stopFlight();
        return;
    }
    const Ogre::Vector3 direction = ViewGlobals::cameraDirection();
    const Ogre::Vector3 right = direction.crossProduct(Ogre::Vector3::UNIT_Z).normalisedCopy();
    // Diagonal flight is no faster than straight flight.
    const Ogre::Vector2 m = Ogre::Vector2(float(d) - float(a), float(w) - float(s)).normalisedCopy();
    // Full speed is reached after 0.2 s whatever the maximum: with a maximum of 3 and frames of
    // 0.02 s, each frame adds 0.3.
    s_flightSpeed = std::min(maximum, s_flightSpeed + maximum * 5 * dt);
    Ogre::Vector3 forward = direction;
    // With the view flattened, W and S keep the camera's height; normalising again keeps the speed
    // independent of the tilt.
    if (setting->keyMoveInHorizon()) {
        forward.z = 0;
        forward.normalise();
    }
    ViewGlobals::setCameraPosition(ViewGlobals::cameraPosition() + right * (m.x * s_flightSpeed * dt)
                                   + forward * (m.y * s_flightSpeed * dt));
}

std::shared_ptr<IView3DEventHandler> createCameraHandler()
{
    return std::make_shared<CameraHandler>();
}
