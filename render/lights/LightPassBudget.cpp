#include "render/lights/LightPassBudget.h"

#include <OgreMath.h>

#include <algorithm>
#include <cmath>
#include <numeric>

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
    std::vector<std::size_t> order(passes.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // A NaN reach sorts last rather than breaking the order.
    auto reachOf = [&passes](std::size_t i) { return std::isnan(passes[i].reach) ? -1.0f : passes[i].reach; };
    std::stable_sort(order.begin(), order.end(),
                     [&reachOf](std::size_t a, std::size_t b) { return reachOf(a) > reachOf(b); });
    std::vector<bool> chosen(passes.size(), false);
    float spent = 0.0f;
    for (std::size_t i : order) {
        const float share = passes[i].share;
        const float cost = std::isnan(share) ? 1.0f : std::clamp(share, kLeastShare, 1.0f);
        if (spent + cost > views)
            break;
        spent += cost;
        chosen[i] = true;
    }
    return chosen;
}
