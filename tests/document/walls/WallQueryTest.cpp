/*
 * Checks the geometric questions a wall answers about itself and its neighbours: which end a point
 * hits, where its faces lie, its scene rectangle and how far it may be dragged. Each test builds
 * its own small layout in a WallSet, joins walls with HomeWall::linkWalls where neighbours matter,
 * and then queries one wall or more. Positions are given in plan units, while the hit distance and
 * the scene rectangle are in scene units, 70 to one plan unit. Links have to be made before the
 * query, since the drag and joint answers depend on them.
 */
#include "document/WallTestSupport.h"

#include <limits>

namespace {

TEST(WallQueries, EndHitsLieCloserThanTenSceneUnits)
{
    WallSet walls;
    HomeWall* wall = walls.add({0, 0}, {4, 0});
    struct Case {
        Vector2 point;
        int end;
    };
    // Ten scene units are 10 / 70 = 1/7 of a plan unit. So 0.14 is 9.8 units from end 0 and hits,
    // 1/7 + 1e-5 just misses, and (3.9, 0.05) is about 7.8 units from end 1.
    const Case cases[] = {
        {{0.14f, 0}, 0}, {{1.0f / 7.0f + 1e-5f, 0}, HomeWall::kNoEnd}, {{3.9f, 0.05f}, 1}, {{2, 0}, HomeWall::kNoEnd}};
    for (const Case& c : cases)
        EXPECT_EQ(wall->hitTestEnd(c.point), c.end) << c.point.x;

    // This wall is 7 scene units long, so its middle is 3.5 from both ends; end 0 wins the tie.
    HomeWall* tiny = walls.add({0, 5}, {0.1f, 5});
    EXPECT_EQ(tiny->hitTestEnd({0.05f, 5}), 0);
}

struct FaceLineCase {
    Vector2 p1, p2;
    float upper, lower;
};

void PrintTo(const FaceLineCase& c, std::ostream* os)
{
    *os << "from x " << c.p1.x << " to x " << c.p2.x;
}

class FaceLines : public ::testing::TestWithParam<FaceLineCase> {};

TEST_P(FaceLines, FollowTheBodyOfTheDrawingDirection)
{
    const FaceLineCase& c = GetParam();
    WallSet walls;
    // With thickness 0.2 and offset 0.1 the body's middle lies 0.1 to the left of the drawing
    // direction. Drawn towards +x it covers y from 0 to 0.2; drawn towards -x the left side is
    // below, giving -0.2 to 0.
    HomeWall* wall = walls.add(c.p1, c.p2, 0.2f, 0.1f);
    EXPECT_NEAR(wall->getUpperFaceY(), c.upper, 1e-6f);
    EXPECT_NEAR(wall->getLowerFaceY(), c.lower, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(AlongX, FaceLines,
                         ::testing::Values(FaceLineCase{{0, 0}, {4, 0}, 0.2f, 0.0f},
                                           FaceLineCase{{4, 0}, {0, 0}, 0.0f, -0.2f}));

TEST(WallQueries, FaceLinesOfAWallAlongY)
{
    WallSet walls;
    // Drawn upwards the left normal points to -x, and so does a positive offset.
    HomeWall* up = walls.add({2, 0}, {2, 4}, 0.2f, 0.1f);
    EXPECT_NEAR(up->getLeftFaceX(), 1.8f, 1e-6f);
    EXPECT_NEAR(up->getRightFaceX(), 2.0f, 1e-6f);
    // Drawn downwards the offset goes to +x, so the body covers x from 2.0 to 2.2. The left face
    // is still the one with the smaller x, whatever the direction.
    HomeWall* down = walls.add({2, 4}, {2, 0}, 0.2f, 0.1f);
    EXPECT_NEAR(down->getLeftFaceX(), 2.0f, 1e-6f);
    EXPECT_NEAR(down->getRightFaceX(), 2.2f, 1e-6f);
}

TEST(WallQueries, SceneRectCoversTheCentreLineAndTheThickness)
{
    WallSet walls;
    // Drawn from right to left, so the rectangle must sort its ends: x runs from 0 to 280. Across
    // the wall it reaches 13 units to the negative side of the centre line and 12 to the positive.
    HomeWall* wall = walls.add({4, 0}, {0, 0});
    Vector2 min, max;
    wall->getSceneRect(min, max);
    expectNear(min, {0, -13});
    expectNear(max, {280, 12});
    EXPECT_TRUE(wall->hitTestSceneRect({140, 11.9f}));
    // A point exactly on the border is outside, both here at y = 12 and below at x = 0.
    EXPECT_FALSE(wall->hitTestSceneRect({140, 12}));
    EXPECT_FALSE(wall->hitTestSceneRect({0, 0}));

    HomeWall* vertical = walls.add({1, 1}, {1, 2});
    vertical->getSceneRect(min, max);
    expectNear(min, {57, 70});
    expectNear(max, {82, 140});

    HomeWall* free = walls.add({0, 0}, {1, 1});
    // A diagonal wall has no such rectangle and must leave the caller's values alone; one variable
    // serves as both outputs because neither may be written.
    Vector2 untouched(-5, -5);
    free->getSceneRect(untouched, untouched);
    expectNear(untouched, {-5, -5});
    EXPECT_FALSE(free->hitTestSceneRect({35, 35}));
}

struct DragCase {
    const char* name;
    std::vector<Vector2> others; // far ends of walls joined at (0,0) to the free wall's end
    int mode;
};

void PrintTo(const DragCase& c, std::ostream* os)
{
    *os << c.name;
}

class EndDragMode : public ::testing::TestWithParam<DragCase> {};

TEST_P(EndDragMode, FreeWallEndSlidesAlongItsJoinedAxis)
{
    const DragCase& c = GetParam();
    WallSet walls;
    // The wall is diagonal, so any restriction on its end comes from the walls joined there. One
    // along X leaves mode 2, one along Y mode 3, both together mode 0, and another diagonal wall
    // keeps the unrestricted mode 4.
    HomeWall* wall = walls.add({0, 0}, {3, 2});
    for (const Vector2& far : c.others)
        HomeWall::linkWalls(wall, 0, walls.add({0, 0}, far), 0);
    int component = -1;
    EXPECT_EQ(wall->getEndDragMode({0.01f, 0}, component), c.mode);
    // The end is reported even when the mode is 0, as in the "both axes" case.
    EXPECT_EQ(component, 0);
}

INSTANTIATE_TEST_SUITE_P(Joined, EndDragMode,
                         ::testing::Values(DragCase{"alone", {}, 4}, DragCase{"free walls", {{-2, -1}}, 4},
                                           DragCase{"along X", {{-3, 0}}, 2}, DragCase{"along Y", {{0, -3}}, 3},
                                           DragCase{"both axes", {{-3, 0}, {0, -3}}, 0}));

TEST(WallQueries, AxisWallEndsDragAlongTheirAxis)
{
    WallSet walls;
    HomeWall* wall = walls.add({0, 0}, {0, 4});
    int component = -1;
    EXPECT_EQ(wall->getEndDragMode({0, 3.99f}, component), 3);
    EXPECT_EQ(component, 1);
    // Away from both ends the mode is also 0, but component keeps its value; that tells a miss
    // from an end that is held.
    component = -1;
    EXPECT_EQ(wall->getEndDragMode({0, 2}, component), 0);
    EXPECT_EQ(component, -1);
}

TEST(WallQueries, TJointBoundsIntersectTheTouchedWalls)
{
    WallSet walls;
    HomeWall* wall = walls.add({3, 0}, {3, 4});
    // The last argument 2 is neither end 0 nor end 1: the wall's end touches the body of the other
    // wall.
    HomeWall::linkWalls(wall, 0, walls.add({0, 0}, {5, 0}), 2);
    HomeWall::linkWalls(wall, 1, walls.add({8, 4}, {2, 4}), 2);
    // kNoEnd combines both joints: 0 to 5 at the bottom and 2 to 8 at the top leave 2 to 5. Walls
    // along X do not limit y, so that stays at the float limit.
    Box2d all = wall->getTJointBounds(HomeWall::kNoEnd);
    EXPECT_FLOAT_EQ(all.min.x, 2);
    EXPECT_FLOAT_EQ(all.max.x, 5);
    EXPECT_EQ(all.max.y, std::numeric_limits<float>::max());

    Box2d first = wall->getTJointBounds(0);
    EXPECT_FLOAT_EQ(first.min.x, 0);
    EXPECT_FLOAT_EQ(first.max.x, 5);

    HomeWall* alone = walls.add({0, 9}, {1, 9});
    EXPECT_EQ(alone->getTJointBounds(HomeWall::kNoEnd).min.x, -std::numeric_limits<float>::max());
}

// A wall along Y at x = 2 between horizontal walls that run right to x = 6, optionally
// closed there by a vertical wall.
HomeWall* rightHandLayout(WallSet& walls, bool closed)
{
    HomeWall* wall = walls.add({2, 0}, {2, 4});
    HomeWall* bottom = walls.add({2, 0}, {6, 0});
    HomeWall* top = walls.add({2, 4}, {6, 4});
    HomeWall::linkWalls(wall, 0, bottom, 0);
    HomeWall::linkWalls(wall, 1, top, 0);
    if (closed) {
        HomeWall* right = walls.add({6, 0}, {6, 4});
        HomeWall::linkWalls(bottom, 1, right, 0);
        HomeWall::linkWalls(top, 1, right, 1);
    }
    return wall;
}

TEST(WallQueries, SidewaysRangeStopsAtTheNextWallBeyondTheNeighbours)
{
    for (bool closed : {true, false}) {
        WallSet walls;
        HomeWall* wall = rightHandLayout(walls, closed);
        float left = 0, right = 0;
        // Both flags start with the opposite of the expected answer, so the call has to set them.
        bool hasLeft = true, hasRight = false;
        wall->getDragRangeX(left, right, hasLeft, hasRight);
        EXPECT_TRUE(hasRight);
        // The closing wall at x = 6 stops the drag 0.1 before it; without it the range runs to the
        // neighbours' far ends at 6.
        EXPECT_NEAR(right, closed ? 5.9f : 6.0f, 1e-6f);
        EXPECT_FALSE(hasLeft);
    }
}

TEST(WallQueries, UpDownRangeOfAWallAlongX)
{
    WallSet walls;
    HomeWall* wall = walls.add({0, 2}, {4, 2});
    HomeWall* left = walls.add({0, 2}, {0, -3});
    HomeWall* floor = walls.add({0, -3}, {4, -3});
    HomeWall::linkWalls(wall, 0, left, 0);
    HomeWall::linkWalls(left, 1, floor, 0);
    HomeWall::linkWalls(wall, 1, walls.add({4, 2}, {4, 7}), 0);
    // The limits come from different neighbours: downwards the floor at -3 stops the wall 0.1
    // earlier, at -2.9, while upwards nothing is joined at the far end, so the full 7 is reached.
    float lower = 0, upper = 0;
    bool hasLower = false, hasUpper = false;
    wall->getDragRangeY(lower, upper, hasLower, hasUpper);
    EXPECT_TRUE(hasLower);
    EXPECT_NEAR(lower, -2.9f, 1e-6f);
    EXPECT_TRUE(hasUpper);
    EXPECT_NEAR(upper, 7.0f, 1e-6f);
}

TEST(WallQueries, CollinearFarEnd)
{
    WallSet walls;
    HomeWall* wall = walls.add({0, 0}, {4, 0});
    HomeWall::linkWalls(wall, 1, walls.add({4, 0}, {4, 3}), 0);
    // Starts as true, so the call must clear it when the joined wall stands at a right angle.
    bool found = true;
    float x = 0;
    wall->findCollinearEndX(1, found, x);
    EXPECT_FALSE(found);
    // This wall is joined by its end 1, so the far end is its end 0, at x = 9.
    HomeWall::linkWalls(wall, 1, walls.add({9, 0}, {4, 0}), 1);
    wall->findCollinearEndX(1, found, x);
    EXPECT_TRUE(found);
    EXPECT_FLOAT_EQ(x, 9);
    float y = 0;
    wall->findCollinearEndY(1, found, y);
    EXPECT_FLOAT_EQ(y, 0);
}

} // namespace
