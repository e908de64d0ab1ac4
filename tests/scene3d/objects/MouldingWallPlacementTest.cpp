#include "scene3d/objects/MouldingWallPlacement.h"

#include "document/WallTestSupport.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeWindow.h"

#include <gtest/gtest.h>

namespace {

constexpr float kHeight = 2.8f;

WallAttachment* addOpening(HomeWall* wall, WallAttachment* opening, float position, float width)
{
    wall->addAttachment(opening);
    opening->setPosition(position);
    opening->setWidth(width);
    return opening;
}

int endJoint(HomeWall* wall, int end)
{
    float tA = 0, tB = 0, oA = 0, oB = 0;
    return wall->getEndJoint(end, tA, tB, oA, oB);
}

TEST(MouldingWallPlacement, SnapsToTheEdgeNearTheCursorAndKeepsItInBetween)
{
    WallSet walls;
    HomeWall* wall = walls.add({0, 0}, {4, 0});
    struct Case {
        float y;
        int given;
        int edge;
        float placedY;
    } cases[] = {{0.1f, 1, 0, 0}, {kHeight - 0.1f, 0, 1, kHeight}, {1.4f, 1, 1, 1.4f}, {1.4f, 0, 0, 1.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        auto placed = placeMouldingOnWall(*wall, 3, {1, c.y}, kHeight, c.given, false);
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->relyEdge, c.edge);
        EXPECT_FLOAT_EQ(placed->localPos.y, c.placedY);
        EXPECT_FLOAT_EQ(placed->length, 4);
        EXPECT_FLOAT_EQ(placed->localPos.x, 0);
    }
    for (int face : {0, 1, 4, 5})
        EXPECT_FALSE(placeMouldingOnWall(*wall, face, {1, 1}, kHeight, 0, false)) << face;
}

// A wall (0,0)-(4,0) with walls going up from both ends: its outer side (box face 3) turns
// round two convex corners, its inner side (box face 2) meets the walls in concave ones.
TEST(MouldingWallPlacement, MitresOnlyWhereTheFaceTurnsRoundACorner)
{
    struct Case {
        const char* name;
        bool downAtEnd;
        bool onAtEnd;
        int face;
        int joint1;
        float angle0;
        float angle1;
    } cases[] = {
        {"outer side of a U", false, false, 3, 1, 45, 45},
        {"inner side of a U", false, false, 2, 1, 0, 0},
        {"walls on both sides of an end", true, false, 3, 3, 45, 0},
        {"a straight run on beyond an end", false, true, 3, 9, 45, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallSet walls;
        HomeWall* wall = walls.add({0, 0}, {4, 0}, 0.24f);
        HomeWall* up1 = walls.add({4, 0}, {4, 3}, 0.24f);
        HomeWall* up0 = walls.add({0, 3}, {0, 0}, 0.24f);
        HomeWall::linkWalls(wall, HomeWall::End, up1, HomeWall::Start);
        HomeWall::linkWalls(up0, HomeWall::End, wall, HomeWall::Start);
        if (c.downAtEnd)
            HomeWall::linkWalls(wall, HomeWall::End, walls.add({4, 0}, {4, -3}, 0.24f), HomeWall::Start);
        if (c.onAtEnd)
            HomeWall::linkWalls(wall, HomeWall::End, walls.add({4, 0}, {6, 0}, 0.24f), HomeWall::Start);
        ASSERT_EQ(endJoint(wall, 0), 2);
        ASSERT_EQ(endJoint(wall, 1), c.joint1);
        auto placed = placeMouldingOnWall(*wall, c.face, {1, 1}, kHeight, 0, false);
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->headAngle0, c.angle0);
        EXPECT_EQ(placed->headAngle1, c.angle1);
    }
}

// Box face 2 starts at the wall's second end: a cursor 0.6 m along it stands at wall x 3.4,
// right of the door at 3.0-3.3, not inside it.
TEST(MouldingWallPlacement, TheFarSideCountsTheCursorFromTheWallsSecondEnd)
{
    WallSet walls;
    HomeWall* wall = walls.add({0, 0}, {4, 0}, 0.24f);
    HomeWall::linkWalls(wall, HomeWall::End, walls.add({4, 0}, {4, 3}, 0.24f), HomeWall::Start);
    HomeWall::linkWalls(walls.add({0, 3}, {0, 0}, 0.24f), HomeWall::End, wall, HomeWall::Start);
    addOpening(wall, new HomeDoor, 3.0f, 0.3f);
    Vector2 start, end;
    wall->getFaceSegment(1, start, end);
    auto placed = placeMouldingOnWall(*wall, 2, {0.6f, 0}, kHeight, 0, true);
    ASSERT_TRUE(placed);
    EXPECT_NEAR(placed->length, end.x - 3.3f, 1e-5f);
    EXPECT_NEAR(placed->localPos.x, 4 - end.x, 1e-5f);
}

// A skirting runs between the nearest doors on either side of the cursor, whatever order the
// doors were added in; windows and deleted doors do not cut it; the moulding tool ignores
// doors.
TEST(MouldingWallPlacement, ASkirtingStopsAtTheNearestDoorsOnEitherSide)
{
    struct Case {
        const char* name;
        float cursor;
        bool breakAtDoors;
        float start;
        float end;
    } cases[] = {
        {"between two doors", 4, true, 3, 5},
        {"before the first door", 0.2f, true, 0, 0.5f},
        {"after the last door", 7.5f, true, 7, 8},
        {"the moulding tool", 4, false, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallSet walls;
        HomeWall* wall = walls.add({0, 0}, {8, 0});
        // Far doors first, so a later, farther hit may not win.
        addOpening(wall, new HomeDoor, 6.5f, 0.5f);
        addOpening(wall, new HomeDoor, 5, 1);
        addOpening(wall, new HomeDoor, 2, 1);
        addOpening(wall, new HomeDoor, 0.5f, 0.5f);
        WallAttachment* window = addOpening(wall, new HomeWindow, 3.5f, 0.2f);
        window->setScalarField("vposition", 0.9, true);
        addOpening(wall, new HomeDoor, 4.5f, 0.2f)->setAlive(false);
        auto placed = placeMouldingOnWall(*wall, 3, {c.cursor, 0}, kHeight, 0, c.breakAtDoors);
        ASSERT_TRUE(placed);
        EXPECT_NEAR(placed->localPos.x, c.start, 1e-5f);
        EXPECT_NEAR(placed->length, c.end - c.start, 1e-5f);
    }
}

} // namespace
