#include "scene3d/objects/DecorateLineSweep.h"

#include "document/mouldings/BezierCurveLine2d.h"
#include "foundation/geometry/PolylineBand.h"

#include <OgreMath.h>

#include <cmath>

namespace {

constexpr float kCornerTolerance = 10.0f; // degrees of turn kept as a polyline vertex
constexpr float kProfileUnit = 0.01f;     // profile units are hundredths of a metre
// Below this length the mitre offsets (divided by the length) would blow up.
constexpr float kShortestMitredLength = 0.001f;

// Twice the area enclosed by the profile and the chord that closes it; positive when the
// profile runs counter-clockwise around its body.
float doubledSignedArea(const std::vector<Vector2>& outline)
{
    float sum = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2& a = outline[i];
        const Vector2& b = outline[(i + 1) % outline.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

float mitredZ(float z, int relyEdge, float a0, float a1)
{
    if (relyEdge == 0)
        return z > 0.5f ? z + a0 : z - a1;
    if (relyEdge == 1)
        return z < 0.5f ? z - a0 : z + a1;
    return z;
}

} // namespace

ProfileSweep sweepProfile(const BezierCurveLine2d& profile, const SweepInputs& inputs)
{
    std::vector<Ogre::Vector3> positions;
    std::vector<Ogre::Vector3> normals;
    TriangleList triangles;
    std::vector<Vector2> outline;
    float total = 0;
    const int last = static_cast<int>(profile.points().size()) - 1;
    int start = 0;
    while (start < last) {
        std::vector<BezierSegment> segments;
        const int next = profile.toSmoothSegments(segments, start);
        std::vector<Vector2> polyline = BezierCurveLine2d::segmentsToPolyline(kCornerTolerance, segments);
        for (Vector2& p : polyline)
            p = p * kProfileUnit;
        if (polyline.size() >= 2 && buildPolylineBand(polyline, positions, normals, triangles, 1.0f, true, true)) {
            for (size_t i = 1; i < polyline.size(); ++i)
                total += (polyline[i] - polyline[i - 1]).length();
            outline.insert(outline.end(), polyline.begin(), polyline.end());
        }
        if (next <= start)
            break;
        start = next;
    }

    // The band's normals face the left of the profile's direction: the outside only when the
    // profile runs clockwise around its body.
    if (doubledSignedArea(outline) > 0) {
        for (Ogre::Vector3& n : normals)
            n = -n;
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
            std::swap(triangles[t + 1], triangles[t + 2]);
    }

    const bool mitred = inputs.length >= kShortestMitredLength;
    const float tan0 = mitred ? std::tan(Ogre::Degree(inputs.headAngle0).valueRadians()) / inputs.length : 0.0f;
    const float tan1 = mitred ? std::tan(Ogre::Degree(inputs.headAngle1).valueRadians()) / inputs.length : 0.0f;

    ProfileSweep sweep;
    sweep.profileLength = total;
    sweep.vertices.reserve(positions.size());
    float run = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        const Ogre::Vector3& p = positions[i];
        if (i > 0)
            run += Ogre::Vector2(p.x - positions[i - 1].x, p.y - positions[i - 1].y).length();
        const float z = mitredZ(p.z, inputs.relyEdge, tan0 * p.x, tan1 * p.x);
        MeshVertex v{};
        v.position[0] = p.x;
        v.position[1] = p.y;
        v.position[2] = z;
        v.normal[0] = normals[i].x;
        v.normal[1] = normals[i].y;
        v.normal[2] = normals[i].z;
        v.uv[0] = p.z;
        v.uv[1] = total > 0 ? run / total : 0.0f;
        v.tangent[2] = 1;
        sweep.vertices.push_back(v);
    }
    sweep.indices = std::move(triangles);
    return sweep;
}
