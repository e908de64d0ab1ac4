#pragma once

#include "foundation/Signal.h"

#include <OgreMatrix4.h>
#include <OgreVector.h>

namespace Ogre {
class Camera;
class Light;
class Overlay;
class OverlaySystem;
class RenderSystem;
class SceneManager;
class SceneNode;
class SceneProber;
class Viewport;
} // namespace Ogre

// The engine objects of the one 3D view, which almost every 3D module needs, and the camera
// arithmetic the handlers share. The engine fills it as it starts; everything is null before.
class ViewGlobals {
public:
    static Ogre::Viewport* viewport;
    static Ogre::Light* sun;
    static Ogre::RenderSystem* renderSystem;
    static Ogre::Camera* camera;
    // A free node (not under the root node): the scene graph never updates it, so every
    // change to it goes through the operations below.
    static Ogre::SceneNode* cameraNode;
    static Ogre::SceneProber* prober;
    static Ogre::OverlaySystem* overlaySystem;
    static Ogre::Overlay* widgetsOverlay;

    // Asks the view for a frame after the camera moved through this class; the engine sets
    // it when it is made, so that nothing here needs to know the engine.
    static void (*requestFrame)();

    // Emitted after the camera's position or direction changed through this class.
    static Signal<void()> cameraChanged;
    // Emitted after the camera's position changed through this class, before cameraChanged.
    static Signal<void()> cameraMoved;

    static void setSceneManager(Ogre::SceneManager* manager);
    static Ogre::SceneManager* sceneManager();

    static Ogre::Vector3 cameraPosition();
    static Ogre::Vector3 cameraDirection();
    static Ogre::Vector3 cameraRight();
    static Ogre::Vector3 cameraUp();

    static void setCameraPosition(const Ogre::Vector3& position);
    // Turns the node (the camera node when null) to look along direction with world Z up.
    // Only the camera node is updated and announced. A zero or vertical direction has no
    // right axis and leaves the orientation as it was.
    static void setCameraDirection(const Ogre::Vector3& direction, Ogre::SceneNode* node = nullptr);

    static void setPivot(const Ogre::Vector3& point);
    static void clearPivot();
    static bool pivotValid();
    static Ogre::Vector3 pivot();

    // Projection (with render-system depth) times view of the main camera.
    static Ogre::Matrix4 viewProjMatrix();
    // The world point in viewport pixels, y downwards; meaningful for points in front of
    // the camera.
    static Ogre::Vector2 worldToScreen(const Ogre::Vector3& point);

private:
    static Ogre::SceneManager* s_sceneManager;
    static bool s_pivotValid;
    static Ogre::Vector3 s_pivot;
};
