#include "scene3d/tools/GizmoPick.h"

#include "render/scene/SubtreeBounds.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/scene/NativeMeshObject.h"

#include <OgreEntity.h>
#include <OgreMath.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <algorithm>
#include <limits>

namespace {

struct Closest
{
    float distance;
    // Along the ray.
    float along;
};

// The closest approach of the ray (a unit direction) and the segment p-q. The squared distance
// is convex in the ray's and the segment's parameters, so its minimum over the ray's half-line
// and the segment lies inside, where both derivatives vanish, or on one of the three edges of
// that strip.
Closest closestApproach(const Ogre::Ray& ray, const Ogre::Vector3& p, const Ogre::Vector3& q)
{
    const Ogre::Vector3& o = ray.getOrigin();
    const Ogre::Vector3& d = ray.getDirection();
    const Ogre::Vector3 e = q - p;
    const Ogre::Vector3 r = o - p;
    Closest best{std::numeric_limits<float>::max(), 0};
    const auto consider = [&](float t, float s) {
        const float distance = (r + d * t - e * s).length();
        if (distance < best.distance)
            best = {distance, t};
    };
    const float b = d.dotProduct(e);
    const float c = e.dotProduct(e);
    const float dr = d.dotProduct(r);
    const float er = e.dotProduct(r);
    const float denominator = c - b * b;
    if (denominator > 1e-12f * c) {
        const float s = (er - b * dr) / denominator;
        const float t = s * b - dr;
        if (s >= 0 && s <= 1 && t >= 0)
            consider(t, s);
    }
    if (c > 0)
        consider(0, std::clamp(er / c, 0.0f, 1.0f));
    else
        consider(0, 0);
    consider(std::max(0.0f, -dr), 0);
    consider(std::max(0.0f, d.dotProduct(q - o)), 1);
    return best;
}

// How many pixels of the view a world distance at the point spans across the line of sight;
// -1 when the point is not in front of the camera or there is no view.
float pixelsAcross(const Ogre::Vector3& point, float distance)
{
    if (!ViewGlobals::camera || !ViewGlobals::viewport)
        return -1;
    if ((point - ViewGlobals::cameraPosition()).dotProduct(ViewGlobals::cameraDirection()) <= 0)
        return -1;
    const Ogre::Vector2 a = ViewGlobals::worldToScreen(point);
    const Ogre::Vector2 b = ViewGlobals::worldToScreen(point + ViewGlobals::cameraUp() * distance);
    return a.distance(b);
}

} // namespace

GizmoPartHit gizmoPartHit(const Ogre::Ray& ray, const NativeMeshObject& part)
{
    GizmoPartHit hit;
    if (!part.entity()->getVisible())
        return hit;
    const Ogre::Affine3 transform = currentWorldTransform(part.sceneNode());
    const std::vector<MeshBuildVertex>& vertices = part.vertices();
    const std::vector<uint16_t>& indices = part.indices();
    Closest nearest{std::numeric_limits<float>::max(), 0};
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Ogre::Vector3 corners[3] = {transform * vertices[indices[i]].position,
                                          transform * vertices[indices[i + 1]].position,
                                          transform * vertices[indices[i + 2]].position};
        const auto through = Ogre::Math::intersects(ray, corners[0], corners[1], corners[2], true, true);
        if (through.first && through.second >= 0 && (!hit.through || through.second < hit.distance)) {
            hit.through = true;
            hit.distance = through.second;
        }
        if (hit.through)
            continue;
        for (int k = 0; k < 3; ++k) {
            const Closest edge = closestApproach(ray, corners[k], corners[(k + 1) % 3]);
            if (edge.distance < nearest.distance)
                nearest = edge;
        }
    }
    if (hit.through) {
        hit.taken = true;
        return hit;
    }
    if (nearest.distance == std::numeric_limits<float>::max())
        return hit;
    hit.distance = nearest.along;
    hit.offPixels = pixelsAcross(ray.getPoint(nearest.along), nearest.distance);
    hit.taken = hit.offPixels >= 0 && hit.offPixels <= GizmoPickMarginPixels;
    return hit;
}

int takenGizmoPart(const std::vector<GizmoPartHit>& hits)
{
    int taken = -1;
    for (int k = 0; k < int(hits.size()); ++k) {
        const GizmoPartHit& hit = hits[k];
        if (!hit.taken)
            continue;
        if (taken == -1) {
            taken = k;
            continue;
        }
        const GizmoPartHit& best = hits[taken];
        const bool better = hit.through ? !best.through || hit.distance < best.distance
                                        : !best.through && hit.offPixels < best.offPixels;
        if (better)
            taken = k;
    }
    return taken;
}
