/*
 * Checks the mesh that sweepProfile makes by drawing a moulding's profile along z. The profile is
 * cut into smooth runs at its corners, each point of a run gives a pair of vertices at the two
 * ends, and two triangles join neighbouring pairs. The sweep is one unit long whatever the line's
 * real length, so mitre shifts are divided by that length; u tells the ends apart and v runs from
 * 0 to 1 along the profile. The helpers build or load profiles and check that triangles and
 * normals agree on which side is outside.
 */
#include "scene3d/objects/DecorateLineSweep.h"

#include "document/mouldings/BezierCurveLine2d.h"
#include "foundation/Files.h"

#include <OgreVector.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

namespace {

struct CurveDeleter {
    // Curves are entities and are ended through destroy(), so the default deleter will not do.
    void operator()(BezierCurveLine2d* curve) const { curve->destroy(); }
};
using Curve = std::unique_ptr<BezierCurveLine2d, CurveDeleter>;

// Points with zero handles: every inner point is a corner.
Curve polylineProfile(const std::vector<Vector2>& corners)
{
    // Corner coordinates are a hundred times the swept ones: a point at (3, 4) ends up at (0.03,
    // 0.04).
    Curve curve(new BezierCurveLine2d);
    std::vector<BezierCurvePoint2d*> points;
    for (const Vector2& c : corners)
        points.push_back(new BezierCurvePoint2d(c.x, c.y));
    curve->setPoints(points);
    return curve;
}

Curve shippedProfile(const char* file)
{
    // Null if the file yields no entity or one of another class, so callers have to check it
    // before use.
    return Curve(dynamic_cast<BezierCurveLine2d*>(EntityBase::createFromXmlFile(appFilePathLocal8(file))));
}

Ogre::Vector3 positionOf(const MeshVertex& v)
{
    return {v.position[0], v.position[1], v.position[2]};
}

Ogre::Vector3 normalOf(const MeshVertex& v)
{
    return {v.normal[0], v.normal[1], v.normal[2]};
}

// Counts the smooth runs by following toSmoothSegments, which returns the index of the point where
// a run ends and the next one starts. A profile of fewer than two points has none.
int runCount(const BezierCurveLine2d& profile)
{
    int runs = 0;
    const int last = static_cast<int>(profile.points().size()) - 1;
    for (int start = 0; start < last; ++runs) {
        std::vector<BezierSegment> segments;
        start = profile.toSmoothSegments(segments, start);
    }
    return runs;
}

// Every triangle turns its front (counter-clockwise) side the way its vertex normals point.
void expectWindingsAgreeWithNormals(const ProfileSweep& sweep)
{
    // Written as t + 2 < size so that an empty sweep does not wrap around below zero.
    for (size_t t = 0; t + 2 < sweep.indices.size(); t += 3) {
        const MeshVertex& a = sweep.vertices[sweep.indices[t]];
        const MeshVertex& b = sweep.vertices[sweep.indices[t + 1]];
        const MeshVertex& c = sweep.vertices[sweep.indices[t + 2]];
        const Ogre::Vector3 face = (positionOf(b) - positionOf(a)).crossProduct(positionOf(c) - positionOf(a));
        // The sum of the three normals serves as well as their mean, since only the sign matters.
        // A triangle without area gives 0 and fails too.
        EXPECT_GT(face.dotProduct(normalOf(a) + normalOf(b) + normalOf(c)), 0) << "triangle " << t / 3;
    }
}

// Normals point away from the middle of the profile on the whole: a profile swept inside out
// shows its back faces and is culled.
float outwardness(const ProfileSweep& sweep)
{
    // The sum has no useful unit: only its sign is read, positive when the normals point outwards
    // on the whole. Single normals may point inwards in the hollows of a moulding.
    Ogre::Vector3 centre = Ogre::Vector3::ZERO;
    for (const MeshVertex& v : sweep.vertices)
        centre += positionOf(v);
    centre /= static_cast<float>(sweep.vertices.size());
    float sum = 0;
    for (const MeshVertex& v : sweep.vertices) {
        Ogre::Vector3 away = positionOf(v) - centre;
        // Leaves out the distance along the line, so that only the shape of the profile counts.
        away.z = 0;
        sum += normalOf(v).dotProduct(away);
    }
    return sum;
}

TEST(DecorateLineSweep, AStraightProfileIsOneBandFromZeroToOne)
{
    Curve profile = polylineProfile({{0, 0}, {3, 4}});
    const ProfileSweep sweep = sweepProfile(*profile, {});
    ASSERT_EQ(sweep.vertices.size(), 4u);
    EXPECT_EQ(sweep.indices.size(), 6u);
    EXPECT_NEAR(sweep.profileLength, 0.05f, 1e-6f);
    // Vertices come in pairs, the z = 0 end before the z = 1 end, point by point. The tangent
    // follows u, which runs along z.
    const float expected[4][5] = {// x, y, z, u, v
                                  {0, 0, 0, 0, 0},
                                  {0, 0, 1, 1, 0},
                                  {0.03f, 0.04f, 0, 0, 1},
                                  {0.03f, 0.04f, 1, 1, 1}};
    for (size_t i = 0; i < 4; ++i) {
        const MeshVertex& v = sweep.vertices[i];
        SCOPED_TRACE(i);
        EXPECT_NEAR(v.position[0], expected[i][0], 1e-6f);
        EXPECT_NEAR(v.position[1], expected[i][1], 1e-6f);
        EXPECT_NEAR(v.position[2], expected[i][2], 1e-6f);
        EXPECT_NEAR(v.uv[0], expected[i][3], 1e-6f);
        EXPECT_NEAR(v.uv[1], expected[i][4], 1e-6f);
        EXPECT_EQ(v.tangent[0], 0);
        EXPECT_EQ(v.tangent[1], 0);
        EXPECT_EQ(v.tangent[2], 1);
    }
}

TEST(DecorateLineSweep, ACornerPointIsDoubledWithTheNormalsOfItsTwoRuns)
{
    // Out along the floor, then up: the body lies above and to the left of the path.
    Curve profile = polylineProfile({{0, 0}, {2, 0}, {2, 10}});
    const ProfileSweep sweep = sweepProfile(*profile, {});
    // Three points make two runs of two points each, so the corner belongs to both: 2 * 2 * 2 = 8
    // vertices, and one edge per run gives 2 * 6 = 12 indices.
    ASSERT_EQ(sweep.vertices.size(), 8u);
    EXPECT_EQ(sweep.indices.size(), 12u);
    EXPECT_NEAR(sweep.profileLength, 0.12f, 1e-6f);
    // The corner's two pairs: the end of the bottom run faces down, the start of the upright
    // run faces out of the face.
    for (size_t i : {2u, 3u, 4u, 5u})
        EXPECT_TRUE(positionOf(sweep.vertices[i]).xy() == Ogre::Vector2(0.02f, 0)) << i;
    EXPECT_TRUE(normalOf(sweep.vertices[2]).positionEquals(Ogre::Vector3::NEGATIVE_UNIT_Y, 1e-5f));
    EXPECT_TRUE(normalOf(sweep.vertices[4]).positionEquals(Ogre::Vector3::UNIT_X, 1e-5f));
    // Both copies of the corner carry the same v, 0.02 / 0.12 = 1/6, so the texture runs on across
    // the edge although the normals break.
    EXPECT_NEAR(sweep.vertices[3].uv[1], 0.02f / 0.12f, 1e-5f);
    EXPECT_NEAR(sweep.vertices[4].uv[1], 0.02f / 0.12f, 1e-5f);
    EXPECT_NEAR(sweep.vertices[7].uv[1], 1.0f, 1e-6f);
    expectWindingsAgreeWithNormals(sweep);
}

// Which way a profile is drawn must not turn the moulding inside out.
TEST(DecorateLineSweep, AProfileAndItsReverseGiveTheSameOutwardSurface)
{
    Curve forward = polylineProfile({{0, 0}, {2, 0}, {2, 10}});
    Curve backward = polylineProfile({{2, 10}, {2, 0}, {0, 0}});
    const ProfileSweep a = sweepProfile(*forward, {});
    const ProfileSweep b = sweepProfile(*backward, {});
    // Rounding to 1e-4 absorbs float noise. Texture coordinates are not part of the key, so the
    // direction of drawing may change them.
    auto key = [](const MeshVertex& v) {
        return std::make_tuple(std::round(v.position[0] * 1e4f), std::round(v.position[1] * 1e4f),
                               std::round(v.position[2] * 1e4f), std::round(v.normal[0] * 1e4f),
                               std::round(v.normal[1] * 1e4f));
    };
    std::vector<decltype(key(a.vertices[0]))> ka, kb;
    for (const MeshVertex& v : a.vertices)
        ka.push_back(key(v));
    for (const MeshVertex& v : b.vertices)
        kb.push_back(key(v));
    // The two sweeps may list their vertices in different orders, so they are compared as sorted
    // lists; the triangles are checked by their windings below.
    std::sort(ka.begin(), ka.end());
    std::sort(kb.begin(), kb.end());
    EXPECT_EQ(ka, kb);
    expectWindingsAgreeWithNormals(a);
    expectWindingsAgreeWithNormals(b);
}

TEST(DecorateLineSweep, TheShippedProfilesAreSweptOutsideOut)
{
    for (const char* file : {"/data/decorate_bezier_data.xml", "/data/footer_line_bezier_data.xml"}) {
        SCOPED_TRACE(file);
        Curve profile = shippedProfile(file);
        ASSERT_TRUE(profile);
        const ProfileSweep sweep = sweepProfile(*profile, {});
        const size_t runs = static_cast<size_t>(runCount(*profile));
        ASSERT_GE(runs, 1u);
        // Two vertices per polyline point and two triangles per polyline edge, run by run.
        EXPECT_EQ(sweep.vertices.size() % 2, 0u);
        // A run of p points has 2p vertices and 6(p - 1) indices, which is 3(2p - 2). Summed over
        // the runs this is 3 * (vertices - 2 * runs); for 8 vertices in 2 runs, 12.
        EXPECT_EQ(sweep.indices.size(), 3 * (sweep.vertices.size() - 2 * runs));
        EXPECT_GT(sweep.profileLength, 0.05f);
        float lastV = 0;
        for (const MeshVertex& v : sweep.vertices) {
            // v may stay equal, within a pair and across a corner, but must never fall.
            EXPECT_GE(v.uv[1], lastV);
            lastV = v.uv[1];
        }
        EXPECT_NEAR(sweep.vertices.front().uv[1], 0, 1e-6f);
        EXPECT_NEAR(lastV, 1, 1e-5f);
        EXPECT_GT(outwardness(sweep), 0);
        expectWindingsAgreeWithNormals(sweep);
    }
}

struct MitreCase {
    const char* name;
    // Decides which end each angle belongs to: with 0 the first angle moves the u = 1 end and the
    // second the u = 0 end, with 1 it is the other way round.
    int relyEdge;
    float headAngle0;
    float headAngle1;
    // The sweep end (u) that each mitre moves, and the direction it moves it along z.
    float movedU;
    // In each case below the sign points away from the other end, so a mitre lengthens the outer
    // side.
    float direction;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside MitreCase.
void PrintTo(const MitreCase& c, std::ostream* os)
{
    *os << c.name;
}

class DecorateLineMitre : public ::testing::TestWithParam<MitreCase> {};

// On a line 2 m long of a profile 0.02 m deep, a 45 degree mitre moves the end's outer
// vertices by their distance from the face; the face vertices and the other end stay.
TEST_P(DecorateLineMitre, MovesOnlyTheOuterVerticesOfItsEnd)
{
    const MitreCase& c = GetParam();
    Curve profile = polylineProfile({{0, 0}, {2, 0}, {2, 10}});
    const float length = 2;
    const ProfileSweep sweep = sweepProfile(*profile, {c.headAngle0, c.headAngle1, c.relyEdge, length});
    float deepest = 0;
    for (const MeshVertex& v : sweep.vertices) {
        // The unmitred z equals u, so the difference is the shift in units of the sweep, and the
        // length turns it into metres. At the u = 1 end a vertex with x = 0.02 sits at z = 1.01,
        // and 0.01 * 2 = 0.02.
        const float moved = (v.position[2] - v.uv[0]) * length;
        // x is the distance from the face, and the tangent of 45 degrees is 1, so the shift equals
        // x. Comparing u exactly works because it is just 0 or 1.
        const float expected = v.uv[0] == c.movedU ? c.direction * v.position[0] : 0.0f;
        EXPECT_NEAR(moved, expected, 1e-5f) << "x " << v.position[0] << " u " << v.uv[0];
        deepest = std::max(deepest, std::fabs(moved));
    }
    // Guards against a sweep in which nothing has moved or no outer vertex exists.
    EXPECT_NEAR(deepest, 0.02f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Ends, DecorateLineMitre,
                         ::testing::Values(MitreCase{"start on the lower edge", 0, 45, 0, 1, 1},
                                           MitreCase{"end on the lower edge", 0, 0, 45, 0, -1},
                                           MitreCase{"start on the upper edge", 1, 45, 0, 0, -1},
                                           MitreCase{"end on the upper edge", 1, 0, 45, 1, 1}),
                         [](const auto& info) {
                             // Test names may not hold spaces, and each has to be unique within
                             // the suite.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(DecorateLineSweep, SquareEndsAndAZeroLengthMoveNothing)
{
    Curve profile = polylineProfile({{0, 0}, {2, 0}, {2, 10}});
    // Angles of 0 ask for no shift. The other two lines have no usable length: dividing by 0 gives
    // infinity, and at 0.0005 a depth of 0.02 would become a shift of 40 sweep lengths, so their
    // angles are ignored.
    for (const SweepInputs& inputs : {SweepInputs{0, 0, 0, 2}, SweepInputs{45, 45, 0, 0}, SweepInputs{45, 30, 1, 0.0005f}}) {
        const ProfileSweep sweep = sweepProfile(*profile, inputs);
        for (const MeshVertex& v : sweep.vertices) {
            EXPECT_TRUE(std::isfinite(v.position[2]));
            EXPECT_EQ(v.position[2], v.uv[0]);
        }
    }
}

TEST(DecorateLineSweep, AnEmptyProfileGivesNoMesh)
{
    // No points and a single point: neither has an edge to sweep, nor a length by which v could be
    // divided.
    for (const std::vector<Vector2>& corners : {std::vector<Vector2>{}, std::vector<Vector2>{{1, 1}}}) {
        Curve profile = polylineProfile(corners);
        const ProfileSweep sweep = sweepProfile(*profile, {});
        EXPECT_TRUE(sweep.vertices.empty());
        EXPECT_TRUE(sweep.indices.empty());
        EXPECT_EQ(sweep.profileLength, 0);
    }
}

} // namespace
