#pragma once

#include <OgreTexture.h>

#include <cstddef>
#include <vector>

class PointLightShadow;

namespace Ogre {
class Camera;
} // namespace Ogre

// The cube shadow maps of the point lights. A map of 512 pixels a side costs 3 MB and six
// renders of what lies in the light's reach, so a design of thousands of lights cannot have
// one each: at most Capacity maps exist, and each frame they go to the lights that matter
// most for the camera, those whose reach looks largest from it among the ones it sees. A light
// keeps its map, and the map its picture, while it stays among them; the others shine without
// a shadow, through a map in which nothing is ever near.
class PointShadowPool {
public:
    static constexpr std::size_t Capacity = 16;
    static constexpr int MapSize = 512;

    PointShadowPool();
    // Removes the maps from the texture manager; the lights still holding one lose it.
    ~PointShadowPool();
    PointShadowPool(const PointShadowPool&) = delete;
    PointShadowPool& operator=(const PointShadowPool&) = delete;

    // Hands the maps to the lights that matter most for the camera, takes them from the others.
    void assign(const std::vector<PointLightShadow*>& lights, const Ogre::Camera* camera);
    // The light is going away: its map is free again.
    void release(const PointLightShadow* light);

    // What a light without a map of its own reads: nothing casts a shadow in it.
    const Ogre::TexturePtr& unshadowedMap() const { return m_unshadowed; }
    // The maps made so far, at most Capacity.
    std::size_t mapCount() const { return m_slots.size(); }

private:
    struct Slot {
        Ogre::TexturePtr map;
        PointLightShadow* owner = nullptr;
    };

    Ogre::TexturePtr createMap();

    std::vector<Slot> m_slots;
    Ogre::TexturePtr m_unshadowed;
};
