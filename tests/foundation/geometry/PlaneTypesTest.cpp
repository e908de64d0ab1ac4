/*
 * Pins down the conventions of the planar types: angles in degrees, vectors that double as local
 * axes, and axis-aligned and turned rectangles. Expected values are worked by hand, with exact
 * comparison where the arithmetic allows it and a tolerance where trigonometry or square roots
 * come in. The turned rectangle builds on the others, taking its extents from a box and its
 * direction from a vector, so a failure in the earlier tests can also show up in its own.
 */
#include "foundation/geometry/Angles.h"
#include "foundation/geometry/Box2d.h"
#include "foundation/geometry/OrientedRect2d.h"
#include "foundation/geometry/Vector2.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace

TEST(Angles, NormalizeAngle360)
{
    // Whole turns are added or removed until the angle lies from 0 up to but not including 360:
    // -750 + 3 * 360 = 330, while 720 and -360 both end at 0.
    const struct {
        float in, out;
    } cases[] = {{-30, 330}, {-360, 0}, {720, 0}, {359.5f, 359.5f}, {-750, 330}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(normalizeAngle360(c.in), c.out) << c.in;
}

TEST(Angles, FoldAngle180KeepsOneEightyAndFoldsAbove)
{
    // The upper end belongs to the range, so 180 stays, while 190 becomes 190 - 360 = -170.
    EXPECT_FLOAT_EQ(foldAngle180(180), 180);
    EXPECT_FLOAT_EQ(foldAngle180(190), -170);
    EXPECT_FLOAT_EQ(foldAngle180(-10), -10);
}

TEST(Angles, UseTheRoundedDegreeFactor)
{
    // The comparison is exact: the factor is applied in double and the result rounded once to
    // float. A more precise pi could end in a different float.
    EXPECT_EQ(degToRad(180), static_cast<float>(180 * 0.017453293));
    EXPECT_EQ(radToDeg(1), static_cast<float>(1 / 0.017453293));
}

TEST(Vector2, AngleOfDirections)
{
    // Angles run counter-clockwise from +X and stay non-negative, so straight down is 270, not
    // -90. The vector of length 1e-7 covers input close to zero.
    const struct {
        Vector2 v;
        float degrees;
    } cases[] = {{{1, 0}, 0},   {{0, 1}, 90},  {{-1, 0}, 180},  {{0, -1}, 270},
                 {{1e-7f, 0}, 0}, {{1, 1}, 45}, {{-1, -1}, 225}, {{3, -3}, 315}};
    for (const auto& c : cases)
        EXPECT_NEAR(c.v.angle(), c.degrees, 1e-3f) << c.v.x << "," << c.v.y;
}

TEST(Vector2, FromAngleIsInverseOfAngle)
{
    for (float degrees : {0.0f, 30.0f, 135.0f, 260.0f}) {
        const Vector2 v = Vector2::fromAngle(degrees);
        EXPECT_NEAR(v.length(), 1, 1e-6f);
        EXPECT_NEAR(v.angle(), degrees, 1e-3f);
    }
}

TEST(Vector2, NormaliseReturnsLengthAndLeavesZeroVectorZero)
{
    Vector2 v(3, 4);
    EXPECT_FLOAT_EQ(v.normalise(), 5);
    expectNear(v, {0.6f, 0.8f});

    Vector2 zero;
    // Dividing by a zero length would fill the vector with NaN, so it has to stay as it is and
    // report 0.
    EXPECT_EQ(zero.normalise(), 0);
    EXPECT_EQ(zero, Vector2(0, 0));
}

TEST(Vector2, ToLocalAndFromLocalAreInverse)
{
    // A unit vector serves as the local x axis. Here it is about (0.866, 0.5), so (2, -1) has the
    // local x 2 * 0.866 - 0.5 = 1.232 and the local y -1.866 along the left perpendicular.
    const Vector2 axis = Vector2::fromAngle(30);
    const Vector2 local = axis.toLocal(2, -1);
    expectNear(axis.fromLocal(local.x, local.y), {2, -1});
    // Along the axis and along its left perpendicular.
    expectNear(axis.toLocal(axis.x, axis.y), {1, 0});
    const Vector2 left = axis.perpendicular();
    expectNear(axis.toLocal(left.x, left.y), {0, 1});
}

TEST(Vector2, ArithmeticAndConversions)
{
    Vector2 v(1, 2);
    // Adding a scalar raises both components; the product below also works component by component.
    v += 1.0f;
    EXPECT_EQ(v, Vector2(2, 3));
    EXPECT_EQ(v * Vector2(2, -1), Vector2(4, -3));
    EXPECT_EQ(v / 2.0f, Vector2(1, 1.5f));
    EXPECT_EQ(Vector2(0, 0).lerp({4, 8}, 0.25f), Vector2(1, 2));
    // Positive when the second vector lies counter-clockwise from the first.
    EXPECT_EQ(crossProduct({1, 0}, {0, 1}), 1);
    v = QPointF(0.5, -2);
    EXPECT_EQ(v, Vector2(0.5f, -2));
    EXPECT_EQ(Vector2(QPoint(3, 4)), Vector2(3, 4));
    // Scene coordinates are 70 times larger and y keeps its sign: -0.5 becomes -35.
    EXPECT_EQ(Vector2(1, -0.5f).toScenePoint(), QPointF(70, -35));
}

TEST(Box2d, DefaultIsEmptyAndMergedPointBecomesTheBox)
{
    Box2d box;
    EXPECT_TRUE(box.isEmpty());
    // The first point must replace the empty bounds, not widen them, or the box would keep a
    // corner that was never merged.
    box.merge(1, 2);
    EXPECT_FALSE(box.isEmpty());
    EXPECT_EQ(box.min, Vector2(1, 2));
    EXPECT_EQ(box.max, Vector2(1, 2));
    box.merge(Vector2(-1, 5));
    EXPECT_EQ(box.min, Vector2(-1, 2));
    EXPECT_EQ(box.max, Vector2(1, 5));
}

TEST(Box2d, MergingAnEmptyBoxChangesNothing)
{
    Box2d box({0, 0}, {1, 1});
    box.merge(Box2d());
    EXPECT_EQ(box.min, Vector2(0, 0));
    EXPECT_EQ(box.max, Vector2(1, 1));

    Box2d empty;
    empty.merge(Box2d());
    EXPECT_TRUE(empty.isEmpty());

    empty.merge(Box2d({3, 4}, {5, 6}));
    EXPECT_EQ(empty.min, Vector2(3, 4));
    EXPECT_EQ(empty.max, Vector2(5, 6));
}

TEST(Box2d, ContainsIsStrict)
{
    const Box2d box({0, 0}, {2, 1});
    EXPECT_TRUE(box.contains({1, 0.5f}));
    // One point on each of the four sides, then one clearly outside.
    for (const Vector2& p : {Vector2(0, 0.5f), Vector2(2, 0.5f), Vector2(1, 0), Vector2(1, 1), Vector2(3, 0.5f)})
        EXPECT_FALSE(box.contains(p)) << p.x << "," << p.y;
}

TEST(OrientedRect2d, DefaultContainsNothingAndBoundsItsOrigin)
{
    const OrientedRect2d rect;
    // Emptiness is a separate state, not a consequence of zero size: this rectangle has no area,
    // yet it is not empty and still has bounds.
    EXPECT_FALSE(rect.isEmpty());
    EXPECT_FALSE(rect.contains({0, 0}));
    const Box2d bounds = rect.boundingBox();
    EXPECT_EQ(bounds.min, Vector2(0, 0));
    EXPECT_EQ(bounds.max, Vector2(0, 0));
}

TEST(OrientedRect2d, TurnedRectangleCornersBoundsAndContains)
{
    // The direction (0, 3) is not of unit length, and the corners show that only its heading
    // counts. Local x runs along world +Y and local y along world -X, so local (-1, -0.5) lands at
    // (10 + 0.5, -1).
    const OrientedRect2d rect(Box2d({-1, -0.5f}, {1, 0.5f}), {0, 3}, {10, 0});
    Vector2 c[4];
    // The corners come out as min-min, max-min, min-max, max-max in local x and y, which is not an
    // order round the outline.
    rect.corners(c[0], c[1], c[2], c[3]);
    expectNear(c[0], {10.5f, -1});
    expectNear(c[1], {10.5f, 1});
    expectNear(c[2], {9.5f, -1});
    expectNear(c[3], {9.5f, 1});
    const Box2d bounds = rect.boundingBox();
    expectNear(bounds.min, {9.5f, -1});
    expectNear(bounds.max, {10.5f, 1});

    EXPECT_TRUE(rect.contains({10.2f, 0.9f}));
    EXPECT_FALSE(rect.contains({10.5f, 0})); // on the border
    EXPECT_FALSE(rect.contains({10.2f, 1.1f}));
    // This point is 0.1 from the side at y = 1, while the centre is 0.5 from its nearest sides.
    EXPECT_TRUE(rect.isNearEdge({10.2f, 0.9f}, 0.2f));
    EXPECT_FALSE(rect.isNearEdge({10, 0}, 0.2f));

    // The extents stay the same, so the flag alone must turn both answers to false, even for the
    // rectangle's own centre.
    OrientedRect2d empty = rect;
    empty.setEmpty(true);
    EXPECT_FALSE(empty.contains({10, 0}));
    EXPECT_FALSE(empty.intersects(Box2d({9, -2}, {11, 2})));
}

TEST(OrientedRect2d, IntersectsBox)
{
    const Box2d box({0, 0}, {4, 4});
    const Vector2 diagonal(1, 1);
    const struct {
        const char* what;
        OrientedRect2d rect;
        bool expected;
    } cases[] = {
        {"corner inside the box", OrientedRect2d(Box2d({0, 0}, {1, 1}), diagonal, {3.5f, 3.5f}), true},
        {"box inside the rectangle", OrientedRect2d(Box2d({-10, -10}, {10, 10}), diagonal, {2, 2}), true},
        // A thin bar across the box like a plus sign: no corner of either inside the other.
        {"plus sign", OrientedRect2d(Box2d({-1, -0.1f}, {5, 0.1f}), {1, 0}, {0, 2}), true},
        {"apart", OrientedRect2d(Box2d({0, 0}, {1, 1}), diagonal, {6, 6}), false},
        // Edges on the box's lines but beyond its sides do not make an overlap.
        {"in line, apart", OrientedRect2d(Box2d({0, 0}, {2, 4}), {1, 0}, {6, 0}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rect.intersects(box), c.expected) << c.what;
}
