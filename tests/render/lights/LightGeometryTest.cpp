/*
 * Checks the geometry behind the lights against numbers worked out by hand, with no engine
 * running. The sun tests fit a shadow camera around a box, the spot tests build the closed volume
 * a spot light fills, and the last test covers the values derived from a light's colour and cone
 * angles. Input that describes no light is part of the contract: the sun fit reports failure and
 * leaves its result alone, the spot volume comes back empty.
 */
#include "render/lights/LightConstants.h"
#include "render/lights/SpotLightVolume.h"
#include "render/lights/SunShadowFit.h"

#include <gtest/gtest.h>

#include <cmath>

using Ogre::Vector3;

namespace {

// The angle does not depend on the vectors' lengths, so points of the volume can be passed as they
// are.
float degreesBetween(const Vector3& a, const Vector3& b)
{
    return Ogre::Degree(a.angleBetween(b)).valueDegrees();
}

// A camera looks along its negative z axis, so callers negate axis 2 to get the viewing direction.
Vector3 cameraAxis(const Ogre::Quaternion& q, int axis)
{
    return axis == 0 ? q.xAxis() : axis == 1 ? q.yAxis() : q.zAxis();
}

} // namespace

TEST(SunShadowFitTest, BoxSeenFromTheLightSetsWindowClipsAndPlace)
{
    // Looking down -y with z up, the light sees the box's x, z, y extents as its width,
    // height and depth: (10, 4, 20).
    const Ogre::AxisAlignedBox box(Vector3(0, 0, 0), Vector3(10, 20, 4));
    SunShadowFit fit;
    // The direction has length 3 on purpose: only where it points may affect the fit.
    ASSERT_TRUE(fitSunShadowCamera(Vector3(0, -3, 0), box, fit));
    EXPECT_NEAR(fit.window.x, 10.0f, 1e-4f);
    EXPECT_NEAR(fit.window.y, 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(fit.nearClip, 1.0f);
    // The camera stands 16 from the box's centre and the box reaches 10 to either side of it along
    // the light, so it spans 6 to 26. The third part of winSz is the clip range, 26 - 1 = 25.
    EXPECT_NEAR(fit.farClip, 26.0f, 1e-4f);
    EXPECT_TRUE(fit.winSz.positionEquals(Vector3(10, 4, 25), 1e-4f)) << fit.winSz;
    EXPECT_NEAR(fit.position.distance(box.getCenter()), 16.0f, 1e-4f);
    EXPECT_TRUE((box.getCenter() - fit.position).normalisedCopy().positionEquals(Vector3(0, -1, 0), 1e-5f));
    // Every corner lies inside the camera's window, between 6 and 26 in front of it.
    for (const Vector3& corner : box.getAllCorners()) {
        // In view space the camera looks along -z, so -p.z is the distance in front of it. The
        // limits 5 and 2 are half the window's 10 by 4.
        const Vector3 p = fit.view * corner;
        EXPECT_LE(std::abs(p.x), 5.0f + 1e-4f);
        EXPECT_LE(std::abs(p.y), 2.0f + 1e-4f);
        EXPECT_GE(-p.z, 6.0f - 1e-4f);
        EXPECT_LE(-p.z, 26.0f + 1e-4f);
    }
}

TEST(SunShadowFitTest, UpAxisBranches)
{
    struct Case
    {
        const char* why;
        Vector3 direction;
        Vector3 up;
    };
    const Vector3 sun = Vector3(-0.1f, -1.0f, 1.0f).normalisedCopy();
    // Crossing a vertical light with y gives zero, hence the branch with x: (0, -1, 0) x (1, 0, 0)
    // = (0, 0, 1). The double cross product in the other case leaves the part of y at right angles
    // to the light. For this sun its length is about 0.71, which is why the camera's axis is
    // compared with the normalised vector further down.
    const Case cases[] = {
        {"straight down the y axis crosses with x", Vector3(0, -1, 0), Vector3(0, 0, 1)},
        {"the default sun keeps y's part across the light", sun,
         sun.crossProduct(Vector3::UNIT_Y).crossProduct(sun)},
    };
    const Ogre::AxisAlignedBox box(Vector3(-1, -1, -1), Vector3(1, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(sunShadowUp(c.direction).positionEquals(c.up, 1e-5f)) << sunShadowUp(c.direction);
        SunShadowFit fit;
        ASSERT_TRUE(fitSunShadowCamera(c.direction, box, fit));
        EXPECT_TRUE((-cameraAxis(fit.orientation, 2)).positionEquals(c.direction, 1e-5f));
        EXPECT_TRUE(cameraAxis(fit.orientation, 1).positionEquals(c.up.normalisedCopy(), 1e-5f));
    }
}

TEST(SunShadowFitTest, NothingToFitKeepsThePreviousFit)
{
    SunShadowFit fit;
    ASSERT_TRUE(fitSunShadowCamera(Vector3(0, 0, -1), Ogre::AxisAlignedBox(Vector3(0, 0, 0), Vector3(2, 2, 2)), fit));
    // All three failing calls get the same fit, so comparing it once with this copy covers them
    // all.
    const SunShadowFit before = fit;
    Ogre::AxisAlignedBox infinite;
    infinite.setInfinite();
    // A default box is null, meaning it holds nothing; an infinite box has no size to fit, and a
    // zero direction gives no way to look.
    EXPECT_FALSE(fitSunShadowCamera(Vector3(0, 0, -1), Ogre::AxisAlignedBox(), fit));
    EXPECT_FALSE(fitSunShadowCamera(Vector3(0, 0, -1), infinite, fit));
    EXPECT_FALSE(fitSunShadowCamera(Vector3::ZERO, Ogre::AxisAlignedBox(Vector3(0, 0, 0), Vector3(1, 1, 1)), fit));
    EXPECT_EQ(fit.winSz, before.winSz);
    EXPECT_EQ(fit.position, before.position);
}

TEST(SpotVolumeGeometryTest, CapRingsFollowTheHalfAngle)
{
    struct Case
    {
        float outer;
        float half;
        int rings;
    };
    // Wider than a half sphere is capped at 89 degrees.
    for (const Case& c : {Case{200, 89, 8}, Case{45, 22.5f, 2}, Case{60, 30, 3}}) {
        SCOPED_TRACE(c.outer);
        const SpotVolumeGeometry g = buildSpotVolumeGeometry(Vector3(0.3f, 0.5f, -1), 2.5f, c.outer);
        // Half the full angle, up to the cap: 60 gives 30, while 200 would give 100 and is held at
        // 89.
        EXPECT_FLOAT_EQ(g.halfAngleDegrees, c.half);
        // Asserted because the sizes below are computed from it. Three rings make 64 + 1 + 96 =
        // 161 positions and 192 + 96 + 384 = 672 indices: the cone, the fan round the tip and two
        // bands between rings.
        ASSERT_EQ(g.capRings, c.rings);
        // An open cone of 32 segments (two vertices each), the tip and 32 per ring.
        EXPECT_EQ(g.positions.size(), 64u + 1u + 32u * c.rings);
        EXPECT_EQ(g.indices.size(), 32u * 6u + 32u * 3u + 32u * 6u * (c.rings - 1));
        EXPECT_LT(*std::max_element(g.indices.begin(), g.indices.end()), g.positions.size());
    }
}

TEST(SpotVolumeGeometryTest, VolumeStaysInRangeAndConeAndClosesOnTheRim)
{
    const float range = 3.0f;
    for (const Vector3& direction : {Vector3(0, 0, -1), Vector3(1, 2, -0.5f), Vector3(0, 1, 0)}) {
        for (float outer : {45.0f, 100.0f, 200.0f}) {
            SCOPED_TRACE(testing::Message() << direction << " " << outer);
            const SpotVolumeGeometry g = buildSpotVolumeGeometry(direction, range, outer);
            const Vector3 axis = direction.normalisedCopy();
            for (const Vector3& p : g.positions) {
                EXPECT_LE(p.length(), range * (1 + 1e-5f));
                // The cone's apex lies at the origin, where an angle to the axis has no meaning.
                if (p.length() > 1e-6f)
                    EXPECT_LE(degreesBetween(p, axis), g.halfAngleDegrees + 1e-2f);
                EXPECT_TRUE(g.bounds.contains(p));
            }
            // The last ring is the cone's rim: at the half angle, at the full range.
            for (size_t i = g.positions.size() - 32; i < g.positions.size(); ++i) {
                EXPECT_NEAR(g.positions[i].length(), range, 1e-4f);
                EXPECT_NEAR(degreesBetween(g.positions[i], axis), g.halfAngleDegrees, 1e-2f);
            }
            // One winding all round, seen from outside: the light pass draws only the far side.
            const Vector3 inside = axis * range * 0.5f;
            int outward = 0;
            int inward = 0;
            for (size_t t = 0; t < g.indices.size(); t += 3) {
                const Vector3& a = g.positions[g.indices[t]];
                const Vector3& b = g.positions[g.indices[t + 1]];
                const Vector3& c = g.positions[g.indices[t + 2]];
                // The sign of this normal along the line from the inner point to the triangle's
                // centre shows which way the triangle faces. Triangles with almost no area have no
                // usable normal and are left out.
                const Vector3 normal = (b - a).crossProduct(c - a);
                if (normal.length() < 1e-8f)
                    continue;
                (normal.dotProduct((a + b + c) / 3 - inside) > 0 ? outward : inward)++;
            }
            EXPECT_EQ(outward, 0);
            // Guards against a pass in which every triangle was left out as too small.
            EXPECT_GT(inward, 0);
        }
    }
}

TEST(SpotVolumeGeometryTest, StraightDownTurnsTheCapAboutX)
{
    // Crossing a vertical light with +z would leave no side axis.
    const SpotVolumeGeometry g = buildSpotVolumeGeometry(Vector3(0, 0, -1), 2.0f, 90.0f);
    // Skips the cone's 64 vertices and the tip to reach the first vertex of the first ring.
    const Vector3 firstOfRing1 = g.positions[64 + 1];
    EXPECT_FALSE(firstOfRing1.isNaN());
    // Turning about x moves the cap's first point sideways along x only, so y stays at zero.
    EXPECT_NEAR(firstOfRing1.y, 0.0f, 1e-5f);
    EXPECT_GT(std::abs(firstOfRing1.x), 0.1f);
}

TEST(SpotVolumeGeometryTest, ValuesWithoutAConeBuildNothing)
{
    EXPECT_TRUE(buildSpotVolumeGeometry(Vector3::ZERO, 2.0f, 60.0f).positions.empty());
    EXPECT_TRUE(buildSpotVolumeGeometry(Vector3(0, 0, -1), 0.0f, 60.0f).positions.empty());
    EXPECT_TRUE(buildSpotVolumeGeometry(Vector3(0, 0, -1), -1.0f, 60.0f).positions.empty());
    EXPECT_TRUE(buildSpotVolumeGeometry(Vector3(0, 0, -1), 2.0f, 0.0f).positions.empty());
    // Comparisons with NaN are false, so a check such as "range <= 0" alone would let it through;
    // each argument is tried in turn.
    const float nan = std::nanf("");
    EXPECT_TRUE(buildSpotVolumeGeometry(Vector3(nan, 0, -1), 2.0f, 60.0f).positions.empty());
    EXPECT_TRUE(buildSpotVolumeGeometry(Vector3(0, 0, -1), nan, 60.0f).positions.empty());
    EXPECT_TRUE(buildSpotVolumeGeometry(Vector3(0, 0, -1), 2.0f, nan).positions.empty());
}

TEST(LightConstantsTest, ColourIsLinearTimesTwiceAlphaAndAspectIsHalfAngleCosines)
{
    // Alpha 0.5 makes the factor 2 x 0.5 = 1, which leaves just the power curve: 0.5 becomes about
    // 0.218, while 0 and 1 stay as they are.
    const Vector3 colour = localLightColour(Ogre::ColourValue(1, 0.5f, 0, 0.5f));
    EXPECT_TRUE(colour.positionEquals(Vector3(1, std::pow(0.5f, 2.2f), 0), 1e-6f)) << colour;
    // The full angles 30 and 60 are halved before the cosine: about 0.966 in x for the first,
    // 0.866 in y for the second.
    const Ogre::Vector2 aspect = spotLightAspect(30, 60);
    EXPECT_NEAR(aspect.x, std::cos(Ogre::Math::DegreesToRadians(15)), 1e-6f);
    EXPECT_NEAR(aspect.y, std::cos(Ogre::Math::DegreesToRadians(30)), 1e-6f);
}
