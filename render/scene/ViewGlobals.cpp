/*
 * Holds the single view's engine pointers as static state and does the camera arithmetic on them.
 * The camera setters write the node, update it by hand, request a frame and only then emit their
 * signals, so a listener already reads the new placement. The getters and projections use the
 * pointers without a test, so the engine must have filled them first.
 */
#include "render/scene/ViewGlobals.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

Ogre::Viewport* ViewGlobals::viewport = nullptr;
Ogre::Light* ViewGlobals::sun = nullptr;
Ogre::RenderSystem* ViewGlobals::renderSystem = nullptr;
Ogre::Camera* ViewGlobals::camera = nullptr;
Ogre::SceneNode* ViewGlobals::cameraNode = nullptr;
Ogre::SceneProber* ViewGlobals::prober = nullptr;
Ogre::OverlaySystem* ViewGlobals::overlaySystem = nullptr;
Ogre::Overlay* ViewGlobals::widgetsOverlay = nullptr;
void (*ViewGlobals::requestFrame)() = nullptr;
Signal<void()> ViewGlobals::cameraChanged;
Signal<void()> ViewGlobals::cameraMoved;
Ogre::SceneManager* ViewGlobals::s_sceneManager = nullptr;
bool ViewGlobals::s_pivotValid = false;
Ogre::Vector3 ViewGlobals::s_pivot = Ogre::Vector3::ZERO;

void ViewGlobals::setSceneManager(Ogre::SceneManager* manager)
{
    s_sceneManager = manager;
}

Ogre::SceneManager* ViewGlobals::sceneManager()
{
    return s_sceneManager;
}

Ogre::Vector3 ViewGlobals::cameraPosition()
{
    // With no parent node, the local position is also the world position.
    return cameraNode->getPosition();
}

Ogre::Vector3 ViewGlobals::cameraDirection()
{
    // An Ogre camera looks down its own negative Z axis, so turning that axis by the node's
    // orientation gives the view direction.
    return cameraNode->_getDerivedOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
}

Ogre::Vector3 ViewGlobals::cameraRight()
{
    return cameraNode->_getDerivedOrientation() * Ogre::Vector3::UNIT_X;
}

Ogre::Vector3 ViewGlobals::cameraUp()
{
    return cameraNode->_getDerivedOrientation() * Ogre::Vector3::UNIT_Y;
}

void ViewGlobals::setCameraPosition(const Ogre::Vector3& position)
{
    cameraNode->setPosition(position);
    cameraNode->_update(true, false);
    if (requestFrame)
        requestFrame();
    cameraMoved.emit();
    cameraChanged.emit();
}

void ViewGlobals::setCameraDirection(const Ogre::Vector3& direction, Ogre::SceneNode* node)
{
    // The node's Z axis points backwards, out of the view. Direction (0, 1, 0) gives z (0, -1, 0),
    // x (1, 0, 0) and y (0, 0, 1): right along world X, up along world Z.
    const Ogre::Vector3 z = -direction.normalisedCopy();
    Ogre::Vector3 x = Ogre::Vector3::UNIT_Z.crossProduct(z);
    // Normalising a zero vector leaves it zero: the orientation would be degenerate and the
    // camera's matrices NaN.
    if (z.isZeroLength() || x.squaredLength() < 1e-12f)
        return;
    x.normalise();
    const Ogre::Vector3 y = z.crossProduct(x).normalisedCopy();
    const Ogre::Quaternion orientation(x, y, z);
    if (node) {
        node->setOrientation(orientation);
        return;
    }
    cameraNode->setOrientation(orientation);
    cameraNode->_update(true, false);
    if (requestFrame)
        requestFrame();
    cameraChanged.emit();
}

void ViewGlobals::setPivot(const Ogre::Vector3& point)
{
    s_pivot = point;
    s_pivotValid = true;
}

void ViewGlobals::clearPivot()
{
    // The old point stays in s_pivot and pivot() still returns it, so callers ask pivotValid()
    // first.
    s_pivotValid = false;
}

bool ViewGlobals::pivotValid()
{
    return s_pivotValid;
}

Ogre::Vector3 ViewGlobals::pivot()
{
    return s_pivot;
}

Ogre::Matrix4 ViewGlobals::viewProjMatrix()
{
    return camera->getProjectionMatrixWithRSDepth() * camera->getViewMatrix();
}

Ogre::Vector2 ViewGlobals::worldToScreen(const Ogre::Vector3& point)
{
    const Ogre::Vector4 p = viewProjMatrix() * Ogre::Vector4(point.x, point.y, point.z, 1.0f);
    // Dividing by w gives -1 to 1 across the view, y upwards. In an 800 x 600 viewport (0.5, 0.5)
    // becomes pixel (600, 150).
    const float x = p.x / p.w;
    const float y = p.y / p.w;
    return Ogre::Vector2((x + 1.0f) * 0.5f * viewport->getActualWidth(),
                         (1.0f - y) * 0.5f * viewport->getActualHeight());
}
