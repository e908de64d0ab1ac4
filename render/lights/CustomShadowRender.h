#pragma once

#include <OgreAxisAlignedBox.h>
#include <OgreMatrix4.h>
#include <OgreSphere.h>

#include <map>
#include <vector>

namespace Ogre {
class Camera;
class Entity;
class Pass;
class RenderTarget;
class SceneManager;
} // namespace Ogre

// Fills a light's depth map: clears the target's first viewport and draws, with the depth
// pass, every main-queue sub-entity of the visible, shadow-casting entities in the scene whose
// finite box the light camera sees (and, when given, meets the light's reach). Each draw goes
// straight through the scene manager's single-object path: rendering the scene again from
// inside a render-queue hook would refill the queue being walked.
//
// The depth pass reads its light matrix as a constant the caller sets before the call. A
// render that is not forced is left out when the casters the target saw last time are the
// same, in the same places: an unchanged point light keeps its map.
class CustomShadowRender {
public:
    // True when the target was drawn. clearValue goes into the colour channel.
    bool render(Ogre::RenderTarget* target, Ogre::Camera* lightCamera, Ogre::Pass* depthPass,
                Ogre::SceneManager* scene, float clearValue, bool force, const Ogre::Sphere* reach = nullptr);
    // Forgets what was drawn into the target (it is going away).
    void forget(Ogre::RenderTarget* target);

    // Depth batches drawn since construction, for tests and statistics.
    size_t batchesDrawn() const { return m_batches; }

private:
    // A turn that keeps the box (a square table turned a quarter) still changes the map.
    struct Caster
    {
        const Ogre::Entity* entity;
        Ogre::AxisAlignedBox box;
        Ogre::Affine3 transform;
        bool operator==(const Caster& other) const
        {
            return entity == other.entity && box == other.box && transform == other.transform;
        }
    };

    std::map<const Ogre::RenderTarget*, std::vector<Caster>> m_lastCasters;
    size_t m_batches = 0;
};
