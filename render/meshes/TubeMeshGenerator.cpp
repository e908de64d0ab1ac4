/*
 * Builds a tube from up to three separate parts: bottom cap, side and top cap. Each part adds its
 * own vertices, even where rims coincide, because the caps need normals along the axis and the
 * side needs its own. Every part notes the size of the vertex list before it adds anything and
 * counts its indices from there, so several shapes can share the same lists.
 */
#include "render/meshes/TubeMeshGenerator.h"

#include <OgreMatrix3.h>
#include <OgreQuaternion.h>

namespace {
// A circle around the axis, walked from perp in steps of so many degrees. For axis +Z and four
// segments the points lie at -Y, -X, +Y and +X.
struct Ring
{
    Ogre::Vector3 axis;
    Ogre::Vector3 perp;
    float step;

    // The row vector times the rotation matrix turns the point backwards: seen from the
    // axis tip the ring runs clockwise, which the windings below rely on.
    Ogre::Vector3 point(int k, float radius) const
    {
        Ogre::Matrix3 rotation;
        Ogre::Quaternion(Ogre::Degree(k * step), axis).ToRotationMatrix(rotation);
        return (perp * radius) * rotation;
    }
};

// Indices count from the start of the caller's list, so that list may hold at most 65,536 vertices
// in all.
uint16_t index(size_t value)
{
    return static_cast<uint16_t>(value);
}
} // namespace

void TubeMeshGenerator(const Ogre::Vector3& axis, float length, float bottomRadius, float topRadius, int segments,
                       std::vector<MeshBuildVertex>& vertices, std::vector<uint16_t>& indices, bool withCaps,
                       bool reverseSides, const Ogre::Vector3& offset)
{
    const int n = segments;
    const uint32_t red = packGizmoColour(1, 0, 0, 1);
    const Ogre::Vector3 unitAxis = axis.normalisedCopy();
    // Near-vertical axes take X as reference, so the cross product never degenerates.
    const Ogre::Vector3 reference =
        Ogre::Vector2(axis.x, axis.y).length() < 0.2f ? Ogre::Vector3::UNIT_X : Ogre::Vector3::UNIT_Z;
    const Ring ring{unitAxis, reference.crossProduct(unitAxis).normalisedCopy(), n > 0 ? 360.0f / n : 0.0f};
    auto add = [&](const Ogre::Vector3& position, const Ogre::Vector3& normal) {
        vertices.push_back({position, normal, Ogre::Vector3::ZERO, red});
    };

    if (withCaps && n >= 1) {
        const size_t c = vertices.size();
        add(offset, -unitAxis);
        for (int k = 0; k < n; ++k)
            add(ring.point(k, bottomRadius) + offset, -unitAxis);
        // The modulo closes the fan: with four segments and c = 0 the last triangle is 0, 1, 4.
        // The top cap swaps the two rim points because it is seen from the other end.
        for (int k = 0; k < n; ++k)
            indices.insert(indices.end(), {index(c), index(c + 1 + (k + 1) % n), index(c + 1 + k)});
    }

    if (n >= 1) {
        // Bottom and top points alternate: s + 2k is the bottom one of step k, s + 2k + 1 the top
        // one.
        const size_t s = vertices.size();
        for (int k = 0; k < n; ++k) {
            const Ogre::Vector3 b = ring.point(k, bottomRadius) + offset;
            const Ogre::Vector3 t = ring.point(k, topRadius) + axis * length + offset;
            const Ogre::Vector3 side = t - b;
            const Ogre::Vector3 normal = side.crossProduct(b).crossProduct(side).normalisedCopy();
            add(b, normal);
            add(t, normal);
        }
        for (int k = 0; k < n; ++k) {
            const size_t b0 = s + 2 * k, b1 = b0 + 1;
            const size_t m0 = s + 2 * ((k + 1) % n), m1 = m0 + 1;
            // Only the order of the indices changes; vertices and normals stay as they are.
            if (reverseSides)
                indices.insert(indices.end(), {index(b0), index(b1), index(m0), index(b1), index(m1), index(m0)});
            else
                indices.insert(indices.end(), {index(m0), index(b1), index(b0), index(m0), index(m1), index(b1)});
        }
    }

    // A cone ends in a point and has no top to close.
    if (withCaps && topRadius != 0) {
        const size_t c = vertices.size();
        add(unitAxis * length + offset, unitAxis);
        for (int k = 0; k < n; ++k)
            add(ring.point(k, topRadius) + axis * length + offset, unitAxis);
        for (int k = 0; k < n; ++k)
            indices.insert(indices.end(), {index(c), index(c + 1 + k), index(c + 1 + (k + 1) % n)});
    }
}
