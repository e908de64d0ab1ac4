#pragma once

#include <OgreRay.h>

#include <vector>

class NativeMeshObject;

// Gizmo parts are picked as they are drawn: a ray takes a part when it passes through one of
// the triangles of its mesh where the mesh now stands, or passes the part within a few pixels,
// so that a thin part (a ring seen edge-on, the shaft of a far arrow) can still be grabbed.
// A hidden part takes nothing.
struct GizmoPartHit
{
    bool taken = false;
    // Through a triangle, not just within the margin.
    bool through = false;
    // Along the ray: where it passes through, or where it passes closest.
    float distance = 0;
    // How far from the part the ray passes, in pixels; 0 when through.
    float offPixels = 0;
};

constexpr float GizmoPickMarginPixels = 3.0f;

GizmoPartHit gizmoPartHit(const Ogre::Ray& ray, const NativeMeshObject& part);

// The part a ray takes of several, from their hits in order (a part that may not be taken has
// a default hit): the nearest one it passes through, which is the one drawn in front there;
// else the one it passes closest; -1 for none.
int takenGizmoPart(const std::vector<GizmoPartHit>& hits);
