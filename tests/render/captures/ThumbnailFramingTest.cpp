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

// The clip planes hold the box between them at every size, each well away from it.
TEST_F(ThumbnailFramingTest, ClipPlanesHoldTheBoxWhateverItsSize)
{
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode();
    ViewGlobals::setCameraDirection(Ogre::Vector3(1, 1, -1), node);
    const Ogre::Quaternion orientation = node->getOrientation();
    for (const float side : {0.001f, 0.01f, 1.0f, 500.0f}) {
        SCOPED_TRACE(side);
        const Ogre::Vector3 centre(12, 9, side / 2);
        const Ogre::AxisAlignedBox box(centre - side / 2, centre + side / 2);
        const float distance = thumbnailDistance(box, orientation, Ogre::Radian(Ogre::Math::PI / 4));
        const ThumbnailClip clip = thumbnailClip(box, orientation, distance);
        // Seen from a corner, the cube's depth is its diagonal.
        const float nearest = distance - side * std::sqrt(3.0f) / 2, farthest = distance + side * std::sqrt(3.0f) / 2;
        EXPECT_GT(clip.nearClip, 0.0f);
        EXPECT_NEAR(clip.nearClip, nearest / 2, nearest * 1e-3f);
        EXPECT_NEAR(clip.farClip, farthest * 2, farthest * 1e-3f);
    }
}

} // namespace
