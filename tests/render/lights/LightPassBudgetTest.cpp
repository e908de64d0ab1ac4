// The light passes a frame draws: the lights whose reach looks largest first, each counted by
// the part of the view its volume covers, until the frame's budget of whole views is spent.
#include "render/lights/LightPassBudget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using Ogre::Vector3;

TEST(LightPassBudgetTest, AVolumeCoversItsSilhouetteOfTheView)
{
    const float quarter = Ogre::Math::HALF_PI; // 90 degrees of view: the image plane spans +-1
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The eye sees a sphere of radius r at distance d as a disc of radius r / sqrt(d² - r²) on the
    // plane one unit away. At d = 1.01 that is about 7, far wider than the view, so the share
    // stops at 1. Values that are not finite also count as the whole view, so such a light is
    // charged in full rather than passing as free.
    const struct {
        const char* what;
        Vector3 centre;
        float radius;
        float fovY;
        float aspect;
        float share;
    } cases[] = {
        {"the eye within the reach", Vector3(0, 0, -3), 5, quarter, 1, 1},
        {"a unit sphere 10 away: a disc of radius 1/sqrt(99) on a plane of 2 x 2", Vector3(0, 0, -10), 1, quarter, 1,
         Ogre::Math::PI / (4 * 99)},
        {"the same in a view twice as wide", Vector3(0, 0, -10), 1, quarter, 2, Ogre::Math::PI / (8 * 99)},
        {"a sphere filling more than the view", Vector3(0, 0, -1.01f), 1, quarter, 1, 1},
        {"a reach that is no number", Vector3(0, 0, -10), nan, quarter, 1, 1},
        {"a place that is no number", Vector3(nan, 0, -10), 1, quarter, 1, 1},
        {"an infinite reach", Vector3(0, 0, -10), std::numeric_limits<float>::infinity(), quarter, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The smallest share expected is PI / 792, about 0.004, so this tolerance is still within
        // 0.3 % of it.
        EXPECT_NEAR(LightPassBudget::viewShare(Vector3::ZERO, c.fovY, c.aspect, c.centre, c.radius), c.share, 1e-5f);
    }
    EXPECT_FLOAT_EQ(LightPassBudget::apparentReach(Vector3::ZERO, Vector3(0, 0, -10), 5), 0.5f);
    // The distance is zero here; the result must still compare as large, which a NaN would not.
    EXPECT_GT(LightPassBudget::apparentReach(Vector3::ZERO, Vector3::ZERO, 0.1f), 1.0f) << "a light at the eye";
}

TEST(LightPassBudgetTest, TheLargestReachesAreDrawnUntilTheViewsAreSpent)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each pass is its reach, then its share of the view. The answer keeps the order of the input:
    // in the second case reaches 3 and 2 spend both views, so the flags come back as false, true,
    // true, false.
    const struct {
        const char* what;
        std::vector<LightPassBudget::Pass> passes;
        float views;
        std::vector<bool> chosen;
    } cases[] = {
        {"all within the views", {{1, 0.5f}, {2, 0.5f}, {3, 1}}, 2, {true, true, true}},
        {"the larger reaches first, the rest left when one no longer fits",
         {{1, 1}, {3, 1}, {2, 1}, {0.5f, 0.001f}},
         2,
         {false, true, true, false}},
        {"equal reaches in the order given", {{1, 1}, {1, 1}, {1, 1}}, 2, {true, true, false}},
        {"a reach that is no number comes last", {{nan, 0.1f}, {1, 1}}, 1, {false, true}},
        {"a share that is no number counts as the whole view", {{2, nan}, {1, 0.5f}}, 1, {true, false}},
        {"none", {}, 32, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LightPassBudget::choose(c.passes, c.views), c.chosen);
    }
}

// However little each covers, a pass is a draw of its own: a view's worth is 128 of them.
TEST(LightPassBudgetTest, PassesThatCoverNothingStillCountAsDraws)
{
    const std::vector<LightPassBudget::Pass> tiny(1000, LightPassBudget::Pass{1, 0});
    const std::vector<bool> chosen = LightPassBudget::choose(tiny, 2);
    // Charged at least 1/128 of a view each, 2 x 128 = 256 of the 1000 fit. With no least charge,
    // shares of 0 would never spend the budget.
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), true), 256);
    EXPECT_TRUE(chosen.front());
}
