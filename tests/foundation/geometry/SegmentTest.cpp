/*
 * Covers segments in the plane and in space. The planar tests ask whether two segments meet, and
 * how a point projects onto one. The spatial tests look for a crossing point within a tolerance,
 * since lines in space seldom meet exactly.
 */
#include "foundation/geometry/Segment2d.h"
#include "foundation/geometry/Segment3d.h"

#include <gtest/gtest.h>

TEST(Segment2d, Intersects)
{
    // Touching counts as meeting. In the collinear cases every end lies on the other's line, so
    // side tests cannot decide and the extents along the line must.
    const struct {
        const char* what;
        Segment2d a, b;
        bool expected;
    } cases[] = {
        {"crossing", {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, true},
        {"touching at an end", {{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, true},
        {"end on the other's body", {{0, 0}, {2, 0}}, {{1, 0}, {1, 1}}, true},
        {"parallel", {{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, false},
        {"end on the other's line, beyond it", {{0, 0}, {1, 0}}, {{2, 0}, {2, 1}}, false},
        {"collinear, apart", {{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}, false},
        {"collinear, apart, reversed", {{3, 0}, {2, 0}}, {{1, 0}, {0, 0}}, false},
        {"collinear, overlapping", {{0, 0}, {2, 0}}, {{1, 0}, {3, 0}}, true},
        {"collinear, one within the other", {{0, 0}, {3, 0}}, {{1, 0}, {2, 0}}, true},
        {"collinear, touching", {{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, true},
        {"collinear on a slant, apart", {{0, 0}, {1, 1}}, {{2, 2}, {3, 3}}, false},
        {"collinear on a slant, overlapping", {{0, 0}, {2, 2}}, {{1, 1}, {3, 3}}, true},
        {"point on the segment", {{0, 0}, {2, 0}}, {{1, 0}, {1, 0}}, true},
        {"point on the line, beyond", {{0, 0}, {2, 0}}, {{3, 0}, {3, 0}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.intersects(c.b), c.expected) << c.what;
        // Swapping the two moves the deciding end or the zero-length segment to the other operand,
        // and the answer must not change.
        EXPECT_EQ(c.b.intersects(c.a), c.expected) << c.what << " (swapped)";
    }
}

TEST(Segment2d, ProjectionAndNearness)
{
    // The difference (3, 4) gives length 5 and direction (0.6, 0.8). For (5, 0) the offset from p0
    // is (4, -1), so the foot lies 4 * 0.6 - 0.8 = 1.6 along, at (1.96, 2.28).
    Segment2d s({1, 1}, {4, 5});
    EXPECT_FLOAT_EQ(s.length(), 5);
    EXPECT_FLOAT_EQ(s.projectDistance({4, 5}), 5);
    const Vector2 foot = s.projectPoint({5, 0});
    EXPECT_NEAR(foot.x, 1.96f, 1e-5f);
    EXPECT_NEAR(foot.y, 2.28f, 1e-5f);
    // The foot of (5, 0) lies 1.6 along the segment, 3.8 away from (5, 0).
    EXPECT_TRUE(s.isPointNear({5, 0}, 3.81f));
    EXPECT_FALSE(s.isPointNear({5, 0}, 3.79f));
    // Both points are well within 10 of the segment, yet a foot outside it rules them out: the
    // distances along are -1.4 and 9.8, against a length of 5.
    EXPECT_FALSE(s.isPointNear({0, 0}, 10)); // foot before p0
    EXPECT_FALSE(s.isPointNear({8, 8}, 10)); // foot after p1

    // Both ends move out by 1, so p0 shifts by (-0.6, -0.8) and the length grows to 7. Distances
    // now count from the new p0, which puts the old one at 1.
    s.extend(1);
    EXPECT_NEAR(s.p0.x, 0.4f, 1e-5f);
    EXPECT_NEAR(s.p0.y, 0.2f, 1e-5f);
    EXPECT_NEAR(s.length(), 7, 1e-5f);
    EXPECT_NEAR(s.pointAtDistance(1).x, 1, 1e-5f);
}

TEST(Segment3d, IntersectGivesCrossingPoint)
{
    const Segment3d a({0, 0, 0}, {2, 0, 0});
    Ogre::Vector3 point;
    ASSERT_TRUE(a.intersect(Segment3d({1, -1, 0}, {1, 3, 0}), point, 0.01f));
    EXPECT_TRUE(point.positionEquals({1, 0, 0}, 1e-5f));
    // Skew lines 0.005 apart cross within a tolerance of 0.01 but not of 0.001.
    ASSERT_TRUE(a.intersect(Segment3d({0.5f, -1, 0.005f}, {0.5f, 1, 0.005f}), point, 0.01f));
    // The reported point lies on the other segment, at z = 0.005, not on this one.
    EXPECT_TRUE(point.positionEquals({0.5f, 0, 0.005f}, 1e-5f));
    EXPECT_FALSE(a.intersect(Segment3d({0.5f, -1, 0.005f}, {0.5f, 1, 0.005f}), point, 0.001f));
    // The sideways offset of 7 drops out; only the share along the segment counts, 1.5 / 2.
    EXPECT_FLOAT_EQ(a.parameterOf({1.5f, 7, 0}), 0.75f);
    EXPECT_EQ(a.pointAt(0.5f), Ogre::Vector3(1, 0, 0));
}

TEST(Segment3d, IntersectFails)
{
    const Segment3d a({0, 0, 0}, {2, 0, 0});
    const struct {
        const char* what;
        Segment3d b;
    } cases[] = {
        {"parallel", Segment3d({0, 0, 0}, {2, 0, 0})},
        {"antiparallel", Segment3d({3, 1, 0}, {-1, 1, 0})},
        {"other does not reach the line", Segment3d({1, 1, 0}, {1, 3, 0})},
        {"crossing beyond the end", Segment3d({3, -1, 0}, {3, 1, 0})},
        {"lines too far apart", Segment3d({1, -1, 1}, {1, 1, 1})},
        {"zero length", Segment3d({1, 0, 0}, {1, 0, 0})},
    };
    Ogre::Vector3 point;
    for (const auto& c : cases)
        EXPECT_FALSE(a.intersect(c.b, point, 0.5f)) << c.what;
}
