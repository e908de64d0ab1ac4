/*
 * Checks how a window is placed in its wall and split into frame, sashes and bay lining. The
 * window helper supplies one fixed window whose offset alone varies: at 0 it sits in the wall,
 * otherwise it stands out and gains a bay. x runs along the wall, y through it and z upwards.
 */
#include "scene3d/building/WindowLayout.h"

#include <gtest/gtest.h>

namespace {

WindowOpening window(float offset)
{
    WindowOpening w;
    w.position = 2.0f;
    w.width = 1.5f;
    w.height = 1.5f;
    w.vposition = 0.9f;
    w.offset = offset;
    w.wallThickness = 0.24f;
    w.wallOffset = 0.1f;
    return w;
}

TEST(WindowLayoutTest, FrameBarsFillTheRectangleOverlappingAtTheCorners)
{
    const auto bars = frameBars({2.0f, 1.0f}, {0.08f, 0.1f});
    // Bottom, left, top, right.
    EXPECT_EQ(bars[0].position, Ogre::Vector3::ZERO);
    // The first bar size is the depth in y, the second the width of the bar's face. The far bars
    // start one face width short of the edge, at 1 - 0.1 = 0.9 and 2 - 0.1 = 1.9.
    EXPECT_EQ(bars[0].size, Ogre::Vector3(2.0f, 0.08f, 0.1f));
    EXPECT_EQ(bars[1].size, Ogre::Vector3(0.1f, 0.08f, 1.0f));
    EXPECT_EQ(bars[2].position, Ogre::Vector3(0, 0, 0.9f));
    EXPECT_EQ(bars[3].position, Ogre::Vector3(1.9f, 0, 0));
    EXPECT_EQ(bars[3].size, Ogre::Vector3(0.1f, 0.08f, 1.0f));
}

TEST(WindowLayoutTest, TwoSashesFillTheFrameOverlappingInTheMiddle)
{
    const WindowLayout l = layoutWindow(window(0));
    EXPECT_EQ(l.containerPosition, Ogre::Vector3(2.0f, 0.1f, 0.9f));
    EXPECT_EQ(l.outerFrame.position, Ogre::Vector3(0, -0.04f, 0));
    EXPECT_EQ(l.outerFrame.outerSize, Ogre::Vector2(1.5f, 1.5f));
    // Frame bars of 0.08 leave 1.5 - 0.16 = 1.34 inside. Two sashes overlapping by 0.035 share it:
    // (1.34 + 0.035) / 2 = 0.6875 each.
    EXPECT_NEAR(l.sashA.outerSize.x, 0.6875f, 1e-6f);
    EXPECT_NEAR(l.sashA.outerSize.y, 1.34f, 1e-6f);
    EXPECT_NEAR(l.sashA.position.x, 0.08f, 1e-6f);
    EXPECT_NEAR(l.sashA.position.x + l.sashA.outerSize.x, 0.7675f, 1e-6f);
    EXPECT_NEAR(l.sashB.position.x, 0.7325f, 1e-6f);
    EXPECT_NEAR(l.sashB.position.x + l.sashB.outerSize.x, 1.42f, 1e-6f);
    EXPECT_NEAR(l.sashA.position.y, -0.035f, 1e-6f) << "sash A in front of sash B";
    EXPECT_EQ(l.sashB.position.y, 0);
    EXPECT_FALSE(l.hasBay);
}

TEST(WindowLayoutTest, ABayWindowIsLinedBackThroughTheWall)
{
    struct Case
    {
        float offset;
        float depth;
        float y;
    };
    // Standing out on face 1's side the lining reaches back to face 0; on face 0's side it
    // runs from just behind the glazing to face 1.
    for (const Case& c : {Case{0.3f, 0.42f, -0.419f}, Case{-0.2f, 0.32f, -0.001f}}) {
        const WindowLayout l = layoutWindow(window(c.offset));
        SCOPED_TRACE(c.offset);
        EXPECT_TRUE(l.hasBay);
        // The depth is the offset's size plus half the wall: 0.3 + 0.12 = 0.42 and 0.2 + 0.12 =
        // 0.32.
        EXPECT_NEAR(l.bay.barSize.x, c.depth, 1e-6f);
        EXPECT_NEAR(l.bay.barSize.y, 0.05f, 1e-6f);
        EXPECT_NEAR(l.bay.position.y, c.y, 1e-6f);
        // Each 0.05 bar reaches 0.0005 into the opening, so the outer width is 1.5 + 2 * 0.0495 =
        // 1.599.
        EXPECT_NEAR(l.bay.position.x, -0.0495f, 1e-6f);
        EXPECT_NEAR(l.bay.outerSize.x, 1.599f, 1e-6f);
    }
}

} // namespace
