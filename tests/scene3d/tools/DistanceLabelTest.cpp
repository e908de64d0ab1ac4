/*
 * Checks a distance label in two parts, the static conversion from metres to text and then one
 * label moved through several setPoints calls, whose line points or caption are read back after
 * each move.
 */
#include "scene3d/GizmoToolFixture.h"

#include "render/meshes/LineObject.h"
#include "scene3d/tools/DistanceLabel.h"

#include <OgreEntity.h>

#include <climits>
#include <limits>

namespace {

TEST(DistanceLabelText, MillimetresTruncatedAndKeptInRange)
{
    struct Case
    {
        float metres;
        std::string text;
    };
    // The text cuts off fractions: 0.7509 m is 750.9 mm and gives 750. Negative lengths and NaN
    // give 0, and anything past the int range stays at INT_MAX.
    for (const Case& c : {Case{0, "0mm"}, Case{0.7509f, "750mm"}, Case{2.5f, "2500mm"}, Case{-1, "0mm"},
                          Case{std::numeric_limits<float>::quiet_NaN(), "0mm"},
                          Case{1e12f, std::to_string(INT_MAX) + "mm"},
                          Case{std::numeric_limits<float>::infinity(), std::to_string(INT_MAX) + "mm"}})
        EXPECT_EQ(DistanceLabel::lengthText(c.metres), c.text) << c.metres;
}

using DistanceLabelTest = GizmoToolFixture;

TEST_F(DistanceLabelTest, ArrowheadsAndTicksFollowTheMeasuredLine)
{
    DistanceLabel label;
    EXPECT_EQ(label.line()->entity()->getRenderQueueGroup(), 80);
    // Looking along +y at a line along x: the side direction is d x c = +z.
    const Ogre::Vector3 a(0, 0, 0), b(1, 0, 0);
    label.setPoints(a, b);
    const std::vector<Ogre::Vector3>& p = label.line()->points();
    const Ogre::Vector3 s(0, 0, 1), d(1, 0, 0);
    // Points 0 and 3 are the measured ends, each followed by its two arrowhead tips; 6 to 9 are
    // the end ticks.
    const Ogre::Vector3 expected[10] = {a, a + 0.05f * s + 0.05f * d, a - 0.05f * s + 0.05f * d, b,
                                        b + 0.05f * s - 0.05f * d, b - 0.05f * s - 0.05f * d, a + 0.05f * s,
                                        a - 0.05f * s, b + 0.05f * s, b - 0.05f * s};
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(p[i].positionEquals(expected[i], 1e-6f)) << i << ": " << p[i];
    EXPECT_EQ(label.caption(), "1000mm");

    // A line almost along the view takes the camera's right vector as reference.
    label.setPoints(a, Ogre::Vector3(0, 1, 0));
    // p refers to the line's own points, so it already holds the moved line; p[6] is p[0] plus
    // 0.05 times the side.
    const Ogre::Vector3 side = (p[6] - p[0]) / 0.05f;
    EXPECT_TRUE(side.positionEquals(Ogre::Vector3(0, 1, 0).crossProduct(ViewGlobals::cameraRight()).normalisedCopy(), 1e-5f));
    label.setPoints(a, a);
    EXPECT_EQ(label.caption(), "0mm");

    label.setVisible(false);
    EXPECT_FALSE(label.line()->isVisible());
}

} // namespace
