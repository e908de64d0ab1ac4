#pragma once

#include "foundation/Signal.h"

#include <OgreTexture.h>
#include <OgreVector.h>

#include <array>

class DeferringPostEffect;

namespace Ogre {
class Camera;
class Entity;
class SceneNode;
} // namespace Ogre

// Renders the scene seen from a point into a cube texture for reflection cubes: six 512 x 512
// faces through a compositor of its own, then mip levels 1 to 8 prefiltered at rising
// roughness, so rough surfaces read a blurred reflection. Faces are laid out for the
// render system's own cube lookup: texture(cube, direction) returns what lies in that world
// direction. Nothing is written to disk: a loaded design captures its cubes again.
class CubeMapCapture {
public:
    static constexpr int FaceSize = 512;
    // Prefiltered levels below level 0 (256 down to 2 pixels).
    static constexpr int PrefilterLevels = 8;

    // Made on first use; needs the started engine (render window, materials).
    static CubeMapCapture* instance();
    // Deletes the instance, if any; the engine's shut-down calls it before the root goes.
    static void destroy();
    static CubeMapCapture* existing();

    // 0 when a capture begins, 1 when it has ended. Editor helpers (grid, axis marker) hide
    // in between, so they never show up in a reflection.
    static Signal<void(int)>& captureStateChanged;

    // A new cube texture of FaceSize with all PrefilterLevels mip levels, which only capture
    // fills: the engine's own mipmap generation would overwrite the prefiltered levels. The
    // texture manager keeps it until the caller removes it there.
    Ogre::TexturePtr createCubeTexture();
    // Fills every face and level of the texture (made by createCubeTexture) with the scene
    // seen from position. The capture's compositor stays attached until the engine's next
    // frame puts the main one back.
    void capture(const Ogre::TexturePtr& cube, const Ogre::Vector3& position);
    // The same a face at a time, for captures spread over the application's ticks: a face
    // renders the whole scene, and six of a large design at once held the GUI thread for
    // seconds. Face 0 begins a capture, and the last face prefilters the levels and ends it;
    // true when the capture is whole (or there is nothing to capture from there).
    bool captureFace(const Ogre::TexturePtr& cube, const Ogre::Vector3& position, int face);
    // Ends a capture begun face by face that will not go on (its cube ended).
    void abandon();

    // The view direction, up axis and mirror plane normal of each face, in the render
    // system's cube face order (+X, -X, +Y, -Y, +Z, -Z).
    Ogre::Camera* camera() const { return m_camera; }
    DeferringPostEffect* postEffect() const { return m_postEffect; }
    const Ogre::TexturePtr& faceTarget() const { return m_faceTarget; }
    const Ogre::TexturePtr& lastCapture() const { return m_lastCapture; }
    const Ogre::Vector3& lastPosition() const { return m_lastPosition; }

private:
    CubeMapCapture();
    ~CubeMapCapture();
    CubeMapCapture(const CubeMapCapture&) = delete;
    CubeMapCapture& operator=(const CubeMapCapture&) = delete;

    void renderFace(int face, const Ogre::Vector3& position, const Ogre::TexturePtr& cube);
    void prefilter(const Ogre::TexturePtr& cube);

    DeferringPostEffect* m_postEffect = nullptr;
    Ogre::TexturePtr m_faceTarget;
    std::array<Ogre::TexturePtr, PrefilterLevels> m_levelTargets;
    Ogre::Camera* m_camera = nullptr;
    Ogre::SceneNode* m_cameraNode = nullptr;
    Ogre::Entity* m_prefilterQuad = nullptr;
    Ogre::TexturePtr m_lastCapture;
    Ogre::Vector3 m_lastPosition = Ogre::Vector3::ZERO;
    // A capture begun face by face and not yet ended.
    bool m_underWay = false;
};
