#pragma once

#include <OgreTexture.h>
#include <OgreVector.h>
#include <QString>

#include <vector>

class DeferringPostEffect;

namespace Ogre {
class Camera;
class Entity;
class SceneNode;
} // namespace Ogre

// Renders a small picture of one object off-screen for sharing: only the object's entities,
// through a compositor of its own without shadows or transparent queues, on opaque black,
// from a camera that frames the object's box, saved as an image file.
class ObjectThumbRenderer {
public:
    static constexpr int ThumbSize = 128;

    // Made on first use; needs the started engine (render window, materials).
    static ObjectThumbRenderer* instance();
    // Deletes the instance, if any; the engine's shut-down calls it before the root goes.
    static void destroy();
    static ObjectThumbRenderer* existing();

    // Draws the entities seen along direction, framed by the world box of node and what
    // hangs below it, and saves the picture to path in the format its extension names. False,
    // with a log line and no file written, when there is nothing to frame (no entities, no
    // node, an empty or endless box, no direction) or the picture cannot be saved there.
    // The thumbnail's compositor stays attached until the engine's next frame.
    bool render(Ogre::SceneNode* node, const std::vector<Ogre::Entity*>& entities, const Ogre::Vector3& direction,
                const QString& path);

    Ogre::Camera* camera() const { return m_camera; }
    DeferringPostEffect* postEffect() const { return m_postEffect; }
    const Ogre::TexturePtr& target() const { return m_target; }

private:
    ObjectThumbRenderer();
    ~ObjectThumbRenderer();
    ObjectThumbRenderer(const ObjectThumbRenderer&) = delete;
    ObjectThumbRenderer& operator=(const ObjectThumbRenderer&) = delete;

    void frame(const Ogre::AxisAlignedBox& box, const Ogre::Vector3& direction);

    DeferringPostEffect* m_postEffect = nullptr;
    Ogre::TexturePtr m_target;
    Ogre::Camera* m_camera = nullptr;
    Ogre::SceneNode* m_cameraNode = nullptr;
};
