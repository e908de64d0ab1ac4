#pragma once

#include "render/scene/DrawBudget.h"

#include <OgreVector.h>

#include <cstddef>
#include <vector>

// What the local lights (point lights and lamps) may cost a frame. Each light is a pass of its
// own over the pixels its volume covers, so a design of thousands of lights whose reach spans
// the view would shade the whole view thousands of times a frame, whatever their reach: the
// lights the camera sees are taken in the order of how large their reach looks from it, and
// drawn while their passes cover at most kViewsPerFrame whole views. The others do not light
// that frame; a home's lights seen at once stay far inside.
class LightPassBudget {
public:
    // Whole views of light passes a frame, half of what it shades in all (the solids take the
    // other half): a light whose reach holds the camera covers one.
    static constexpr float kViewsPerFrame = drawBudget::kViewsPerFrame / 2;
    // The least a pass counts, however little it covers: each is a draw of its own.
    static constexpr float kLeastShare = 1.0f / 128.0f;

    struct Pass {
        float reach; // apparentReach: the larger, the sooner drawn
        float share; // viewShare: the part of the view it covers
    };

    // How large a light's reach looks from the eye: its range over its distance, a light at
    // the eye the largest.
    static float apparentReach(const Ogre::Vector3& eye, const Ogre::Vector3& position, float range);
    // The part of a view (vertical field fovY in radians, width over height aspect) that a
    // sphere around a light's volume covers: 1 with the eye inside it, else the disc it
    // projects to, at most the whole view.
    static float viewShare(const Ogre::Vector3& eye, float fovY, float aspect, const Ogre::Vector3& centre,
                           float radius);
    // Which passes the frame draws: by reach, the larger first (equal reaches in the order
    // given, so that one frame chooses as the next), while the shares drawn stay within views.
    static std::vector<bool> choose(const std::vector<Pass>& passes, float views = kViewsPerFrame);
};
