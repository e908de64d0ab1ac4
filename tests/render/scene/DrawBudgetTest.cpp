// What one picture draws: the nearest draws first, each counted by the part of the picture its
// box covers and at least its least share, until the picture's budget of whole pictures is
// spent.
#include "render/scene/DrawBudget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using Ogre::AxisAlignedBox;
using Ogre::Vector3;

namespace {

// A camera at the origin looking down -z, 90 degrees of view both ways: at depth d the picture
// spans -d..d in x and y.
struct Eye {
    Ogre::Affine3 view = Ogre::Affine3::IDENTITY;
    // The render system's projection for near 0.1 and far 100: w is the depth before the eye.
    Ogre::Matrix4 projection{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -100.1f / 99.9f, -20.0f / 99.9f, 0, 0, -1, 0};

    Ogre::Matrix4 viewProjection() const { return projection * view; }
};

AxisAlignedBox box(const Vector3& low, const Vector3& high)
{
    return AxisAlignedBox(low, high);
}

} // namespace

TEST(DrawBudgetTest, ABoxCoversTheRectangleItsProjectionSpans)
{
    const Eye eye;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AxisAlignedBox infinite;
    infinite.setInfinite();
    const struct {
        const char* what;
        AxisAlignedBox seen;
        float share;
    } cases[] = {
        {"a square filling the view", box(Vector3(-10, -10, -10), Vector3(10, 10, -10)), 1},
        {"one larger than the view", box(Vector3(-50, -50, -11), Vector3(50, 50, -10)), 1},
        {"a quarter of it", box(Vector3(0, 0, -10), Vector3(10, 10, -10)), 0.25f},
        {"a square of a tenth of the view's side", box(Vector3(-1, -1, -10), Vector3(1, 1, -10)), 0.01f},
        {"its near face counts: a cube seen from before it", box(Vector3(-1, -1, -12), Vector3(1, 1, -10)), 0.01f},
        {"beside the view", box(Vector3(20, -1, -10), Vector3(22, 1, -10)), 0},
        {"behind the eye", box(Vector3(-1, -1, 5), Vector3(1, 1, 10)), 0},
        {"a floor passing under the eye spans to the view's lower edge",
         box(Vector3(-1, -2, -10), Vector3(1, -2, 10)), 2 * 0.8f / 4},
        {"the eye within it", box(Vector3(-1, -1, -1), Vector3(1, 1, 1)), 1},
        {"no number", box(Vector3(nan, 0, -10), Vector3(1, 1, -10)), 1},
        {"infinite", infinite, 1},
        {"empty", AxisAlignedBox(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(drawBudget::boxShare(eye.viewProjection(), c.seen), c.share, 1e-4f);
    }
}

TEST(DrawBudgetTest, ABoxBeginsAtItsNearestCornersDepth)
{
    const Eye eye;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(drawBudget::boxDepth(eye.view, box(Vector3(-1, -1, -12), Vector3(1, 1, -10))), 10);
    EXPECT_FLOAT_EQ(drawBudget::boxDepth(eye.view, box(Vector3(-1, -1, -12), Vector3(1, 1, 3))), 0)
        << "reaching past the eye's plane";
    EXPECT_TRUE(std::isnan(drawBudget::boxDepth(eye.view, box(Vector3(nan, 0, -10), Vector3(1, 1, -10)))));
    EXPECT_TRUE(std::isnan(drawBudget::boxDepth(eye.view, AxisAlignedBox())));
}

TEST(DrawBudgetTest, TheNearestAreDrawnUntilThePicturesAreSpent)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float least = 1.0f / 512;
    const struct {
        const char* what;
        std::vector<drawBudget::Draw> draws;
        float pictures;
        std::vector<bool> chosen;
    } cases[] = {
        {"all within the pictures", {{3, 0.5f, least}, {1, 0.5f, least}, {2, 1, least}}, 2, {true, true, true}},
        {"the nearest first, the rest left once one no longer fits",
         {{3, 1, least}, {1, 1, least}, {2, 1, least}, {4, 0.001f, least}},
         2,
         {false, true, true, false}},
        {"equal depths in the order given", {{1, 1, least}, {1, 1, least}, {1, 1, least}}, 2, {true, true, false}},
        {"a depth that is no number comes last", {{nan, 0.1f, least}, {5, 1, least}}, 1, {false, true}},
        {"a share that is no number counts as the whole picture", {{1, nan, least}, {2, 0.5f, least}}, 1,
         {true, false}},
        {"a solid of many parts counts its draws", {{1, 0.01f, 1.5f}, {2, 0.5f, least}}, 2, {true, true}},
        {"and more than a picture when they are that many", {{1, 0.01f, 1.5f}, {2, 0.6f, least}}, 2, {true, false}},
        {"none", {}, 32, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(drawBudget::choose(c.draws, c.pictures), c.chosen);
    }
}

// However little each covers, a draw counts its least share: thousands of specks stacked
// where the camera looks cost as many draws.
TEST(DrawBudgetTest, DrawsThatCoverNothingStillCount)
{
    const std::vector<drawBudget::Draw> specks(10000, drawBudget::Draw{1, 0, 1.0f / 512});
    const std::vector<bool> chosen = drawBudget::choose(specks, 2);
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), true), 1024);
    EXPECT_TRUE(chosen.front());
}
