#include "render/HeadlessEngineFixture.h"

#include "render/captures/ThumbnailFraming.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cmath>

namespace {

using ThumbnailFramingTest = HeadlessEngineFixture;

TEST_F(ThumbnailFramingTest, DistanceFitsTheWiderViewSideWithAMargin)
{
    const float tanHalf = std::tan(Ogre::Math::PI / 8);
    struct Case
    {
        const char* why;
        Ogre::Vector3 centre;
        Ogre::Vector3 size;
        Ogre::Vector3 direction;
        float expected;
    };
    const Case cases[] = {
        // Across the view the unit cube is sqrt(2) wide and 4 / sqrt(6) high, sqrt(3) deep.
        {"unit cube from above a corner", {0, 0, 0}, {1, 1, 1}, {1, 1, -1},
         std::sqrt(3.0f) / 2 + 0.6f * (4 / std::sqrt(6.0f)) / tanHalf},
        {"where the box stands does not matter", {5, -3, 2}, {1, 1, 1}, {1, 1, -1},
         std::sqrt(3.0f) / 2 + 0.6f * (4 / std::sqrt(6.0f)) / tanHalf},
        {"wide box: its width counts", {0, 0, 0}, {4, 1, 2}, {0, 1, 0}, 0.5f + 0.6f * 4 / tanHalf},
        {"tall box: its height counts", {0, 0, 0}, {1, 1, 3}, {0, 1, 0}, 0.5f + 0.6f * 3 / tanHalf},
        {"deep box: half its depth is added", {0, 0, 0}, {1, 6, 1}, {0, -1, 0}, 3.0f + 0.6f / tanHalf},
    };
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ViewGlobals::setCameraDirection(c.direction, node);
        const Ogre::AxisAlignedBox box(c.centre - c.size / 2, c.centre + c.size / 2);
        EXPECT_NEAR(thumbnailDistance(box, node->getOrientation(), Ogre::Radian(Ogre::Math::PI / 4)), c.expected,
                    1e-4f);
    }
}

} // namespace
