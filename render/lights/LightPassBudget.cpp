#include "render/lights/LightPassBudget.h"

#include "render/scene/DrawBudget.h"

#include <OgreMath.h>

#include <algorithm>
#include <cmath>

float LightPassBudget::apparentReach(const Ogre::Vector3& eye, const Ogre::Vector3& position, float range)
{
    return range / std::max(eye.distance(position), 0.01f);
}

float LightPassBudget::viewShare(const Ogre::Vector3& eye, float fovY, float aspect, const Ogre::Vector3& centre,
                                 float radius)
{
    const float distance = eye.distance(centre);
    // NaN and infinite values end here too: such a light counts as a whole view.
    if (!(distance > radius) || !(fovY > 0.0f) || !(aspect > 0.0f))
        return 1.0f;
    // The sphere's silhouette seen from the eye, on the image plane at unit distance.
    const float sine = radius / distance;
    const float tangent = sine / std::sqrt(1.0f - sine * sine);
    const float halfHeight = std::tan(fovY * 0.5f);
    const float share = Ogre::Math::PI * tangent * tangent / (4.0f * halfHeight * halfHeight * aspect);
    return std::isfinite(share) ? std::min(share, 1.0f) : 1.0f;
}

std::vector<bool> LightPassBudget::choose(const std::vector<Pass>& passes, float views)
{
    std::vector<drawBudget::Draw> draws;
    draws.reserve(passes.size());
    // The larger reach first: a reach that is no number stays one, and comes last.
    for (const Pass& pass : passes)
        draws.push_back({-pass.reach, pass.share, kLeastShare});
    return drawBudget::choose(draws, views);
}
