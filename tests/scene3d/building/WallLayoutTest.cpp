/*
 * Checks the quads that layoutWall computes for a wall with and without openings, and the order
 * holeOrder gives the openings along it. The wall tests build a wall without joints through
 * freeWall, lay it out and compare quads with sizes and corners worked out by hand. When there are
 * openings, plain spans and holes alternate in the sets: n openings give 2n + 1 sets, with spans
 * at even indices and holes at odd ones.
 */
#include "scene3d/building/WallLayout.h"

#include <gtest/gtest.h>

namespace {

// A free-standing wall: no joints, so both faces run from 0 to the wall's length.
WallFaces freeWall(float length, float thickness, float offset = 0)
{
    WallFaces f;
    // The height is not set here; the sizes expected below show that it defaults to 3.
    f.thickness = thickness;
    f.offset = offset;
    // Face 0 lies half the thickness below the offset in y and face 1 half above it: offset 0.1
    // and thickness 0.2 give y = 0 and y = 0.2.
    f.start0 = {0, offset - thickness / 2};
    f.end0 = {length, offset - thickness / 2};
    f.start1 = {0, offset + thickness / 2};
    f.end1 = {length, offset + thickness / 2};
    return f;
}

void expectQuad(const WallQuad& q, int kind, float w, float h, Ogre::Vector3 at, const char* what)
{
    // Names the quad in a failure, since the checks below report the same lines for every caller.
    SCOPED_TRACE(what);
    EXPECT_EQ(q.kind, kind);
    EXPECT_NEAR(q.width, w, 1e-5f);
    EXPECT_NEAR(q.height, h, 1e-5f);
    EXPECT_NEAR(q.position.x, at.x, 1e-5f);
    EXPECT_NEAR(q.position.y, at.y, 1e-5f);
    EXPECT_NEAR(q.position.z, at.z, 1e-5f);
}

TEST(WallLayoutTest, AWallWithoutOpeningsHasTopCapsAndTwoFullFaces)
{
    WallFaces f = freeWall(5, 0.2f, 0.1f);
    // Joints trim face 0 and extend face 1.
    f.start0.x = 0.1f;
    f.end1.x = 5.1f;
    const WallLayout l = layoutWall(f, {});
    EXPECT_TRUE(l.sets.empty());
    expectQuad(l.top, 2, 5.1f, 0.2f, {0, 0.0f, 3}, "top spans the smaller start to the larger end");
    expectQuad(l.startCap, 5, 0.2f, 3, {0.1f, 0.0f, 0}, "start cap at the larger start");
    expectQuad(l.endCap, 4, 0.2f, 3, {5, 0.0f, 0}, "end cap at the smaller end");
    expectQuad(l.fullFace0, 1, 4.9f, 3, {0.1f, 0.0f, 0}, "face 0");
    expectQuad(l.fullFace1, 0, 5.1f, 3, {0, 0.2f, 0}, "face 1");
}

TEST(WallLayoutTest, OneWindowInAFourMetreWallLeavesItsHoleLinedByReveals)
{
    // The box holds start 1, width 1.2, height 1.2 and sill 0.9. The hole ends at 1 + 1.2 = 2.2
    // and its head is at 0.9 + 1.2 = 2.1, which leaves 3 - 2.1 = 0.9 of wall above it and 4 - 2.2
    // = 1.8 after it.
    const WallLayout l = layoutWall(freeWall(4, 0.24f), {{1.0f, 1.2f, 1.2f, 0.9f}});
    ASSERT_EQ(l.sets.size(), 3u);
    const auto& before = l.sets[0];
    const auto& hole = l.sets[1];
    const auto& after = l.sets[2];
    expectQuad(before[Face0], 1, 1.0f, 3, {0, -0.12f, 0}, "span before, face 0");
    expectQuad(before[Face1], 0, 1.0f, 3, {0, 0.12f, 0}, "span before, face 1");
    expectQuad(hole[Face0], 1, 1.2f, 0.9f, {1, -0.12f, 2.1f}, "head quad face 0");
    expectQuad(hole[Face1], 0, 1.2f, 0.9f, {1, 0.12f, 2.1f}, "head quad face 1");
    expectQuad(hole[SillFace0], 1, 1.2f, 0.9f, {1, -0.12f, 0}, "sill quad face 0");
    expectQuad(hole[SillFace1], 0, 1.2f, 0.9f, {1, 0.12f, 0}, "sill quad face 1");
    expectQuad(hole[Lintel], 3, 1.2f, 0.24f, {1, -0.12f, 2.1f}, "lintel");
    expectQuad(hole[SillTop], 2, 1.2f, 0.24f, {1, -0.12f, 0.9f}, "sill top");
    expectQuad(hole[StartJamb], 4, 0.24f, 1.2f, {1, -0.12f, 0.9f}, "start jamb");
    expectQuad(hole[EndJamb], 5, 0.24f, 1.2f, {2.2f, -0.12f, 0.9f}, "end jamb");
    expectQuad(after[Face0], 1, 1.8f, 3, {2.2f, -0.12f, 0}, "span after, face 0");
    expectQuad(after[Face1], 0, 1.8f, 3, {2.2f, 0.12f, 0}, "span after, face 1");
    for (const WallQuad& q : hole)
        EXPECT_TRUE(q.boundsEnabled);
}

TEST(WallLayoutTest, ADoorStandingOnTheFloorDrawsNoSillQuads)
{
    const WallLayout l = layoutWall(freeWall(4, 0.24f), {{1.0f, 0.8f, 2.0f, 0.0f}});
    const auto& hole = l.sets[1];
    // The slots stay in the set, so their indices hold for every hole; a quad that is not to be
    // drawn is switched off through boundsEnabled.
    EXPECT_FALSE(hole[SillTop].boundsEnabled);
    EXPECT_FALSE(hole[SillFace0].boundsEnabled);
    EXPECT_FALSE(hole[SillFace1].boundsEnabled);
    for (int slot : {Face0, Face1, Lintel, StartJamb, EndJamb})
        EXPECT_TRUE(hole[slot].boundsEnabled) << slot;
    EXPECT_NEAR(hole[Face0].height, 1.0f, 1e-5f);
}

TEST(WallLayoutTest, TwoOpeningsGiveFiveSetsWithSpansBetweenThem)
{
    // The openings cover 0.5 to 1.5 and 3 to 4.5, so the middle span runs from 1.5 to 3 and the
    // last from 4.5 to 6.
    const WallLayout l = layoutWall(freeWall(6, 0.2f), {{0.5f, 1.0f, 2.0f, 0.0f}, {3.0f, 1.5f, 1.2f, 0.9f}});
    ASSERT_EQ(l.sets.size(), 5u);
    expectQuad(l.sets[2][Face0], 1, 1.5f, 3, {1.5f, -0.1f, 0}, "span between the openings");
    expectQuad(l.sets[4][Face1], 0, 1.5f, 3, {4.5f, 0.1f, 0}, "last span");
}

// Overlapping openings and openings above the wall's top must give empty quads, never a
// negative size, which would draw the quad mirrored and facing the wrong way.
TEST(WallLayoutTest, SizesNeverGoBelowZero)
{
    struct Case
    {
        const char* why;
        std::vector<WallOpeningBox> openings;
    };
    // Without a lower limit these would give a span of 2 - 2.5 = -0.5, a head of 3 - 3.4 = -0.4, a
    // first span of -0.5 and a sill of -0.3.
    const Case cases[] = {
        {"overlapping openings", {{1.0f, 1.5f, 2.0f, 0}, {2.0f, 1.0f, 2.0f, 0}}},
        {"an opening reaching above the wall", {{1.0f, 1.0f, 2.5f, 0.9f}}},
        {"an opening starting before the face", {{-0.5f, 1.0f, 2.0f, 0}}},
        {"a sill below the floor", {{1.0f, 1.0f, 1.0f, -0.3f}}},
    };
    for (const Case& c : cases) {
        const WallLayout l = layoutWall(freeWall(4, 0.2f), c.openings);
        for (const auto& set : l.sets) {
            for (const WallQuad& q : set) {
                EXPECT_GE(q.width, 0) << c.why;
                EXPECT_GE(q.height, 0) << c.why;
            }
        }
    }
}

TEST(WallLayoutTest, HoleOrderKeepsLiveShownOpeningsSortedAlongTheWall)
{
    // Indices 1 and 3 each have one flag off and drop out. Indices 2 and 4 share position 1 and
    // keep their input order, ahead of index 0 at 3.
    const std::vector<OpeningState> openings = {
        {true, true, 3.0f}, {false, true, 0.5f}, {true, true, 1.0f}, {true, false, 2.0f}, {true, true, 1.0f}};
    EXPECT_EQ(holeOrder(openings), (std::vector<size_t>{2, 4, 0}));
    EXPECT_TRUE(holeOrder({}).empty());
}

} // namespace
