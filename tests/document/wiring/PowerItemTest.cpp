/*
 * Checks items placed on walls (power boxes, panels and the points of power lines): where they are
 * in the world, which plane they lie in, and which signals they send. A position on a wall is a
 * face number plus a distance along the face and a height, from which the item derives its world
 * position; it also stores that position for when it has no wall. Moving a wall passes on to the
 * items attached to it, and a line reports changes of its points by index. The tests create items
 * with new and end them with destroy().
 */
#include "document/WallTestSupport.h"

#include "document/wiring/HomeLinePoint.h"
#include "document/wiring/HomePowerBox.h"
#include "document/wiring/HomePowerLine.h"
#include "document/wiring/HomePowerPanel.h"

namespace {

bool near(const Ogre::Vector3& a, const Ogre::Vector3& b)
{
    return a.positionEquals(b, 1e-5f);
}

struct FacePointCase {
    int face;
    float out;
    Ogre::Vector3 expected;
};

void PrintTo(const FacePointCase& c, std::ostream* os)
{
    *os << "face " << c.face << ", " << c.out << " out";
}

class PowerBoxOnFace : public ::testing::TestWithParam<FacePointCase> {};

TEST_P(PowerBoxOnFace, WorldPositionFollowsTheFace)
{
    const FacePointCase& c = GetParam();
    WallSet walls;
    HomeWall* wall = walls.add({0, 0}, {4, 0});
    auto* box = new HomePowerBox;
    // Face 1 is measured from the wall's second end and face 0 from its first, so a distance of 1
    // on the wall from x = 0 to x = 4 gives x = 3 on face 1 and x = 1 on face 0. The out value is
    // added away from the wall: y = 0.1 becomes 0.15 on face 1, and -0.1 becomes -0.15 on face 0.
    box->attachToWall(wall, c.face, {1, 0.3f});
    EXPECT_TRUE(near(box->getWorldPosition(c.out), c.expected)) << box->getWorldPosition(c.out);
    // The stored position is the one with nothing added outwards.
    EXPECT_TRUE(near(box->storedWorldPosition(), box->getWorldPosition(0)));
    box->destroy();
}

INSTANTIATE_TEST_SUITE_P(Faces, PowerBoxOnFace,
                         ::testing::Values(FacePointCase{1, 0, {3, 0.1f, 0.3f}}, FacePointCase{1, 0.05f, {3, 0.15f, 0.3f}},
                                           FacePointCase{0, 0, {1, -0.1f, 0.3f}},
                                           FacePointCase{0, 0.05f, {1, -0.15f, 0.3f}}));

TEST(HomeAtWallObject, PlaneFrameMatchesThePositionOnTheFace)
{
    WallSet walls;
    // A slanted wall with an offset, so that a swapped axis, a wrong starting end or a forgotten
    // offset shows in the numbers.
    HomeWall* wall = walls.add({1, 1}, {5, 3}, 0.3f, 0.05f);
    for (int face = 0; face < 2; ++face) {
        auto* panel = new HomePowerPanel;
        const Vector2 at(1.2f, 0.9f);
        panel->attachToWall(wall, face, at);
        // A point in the plane is its origin plus x along the plane's own axis plus height along
        // world Z; this must give the same place as getWorldPosition.
        const Ogre::Vector3 world = panel->planeOrigin() + panel->planeXAxis() * at.x + Ogre::Vector3::UNIT_Z * at.y;
        EXPECT_TRUE(near(world, panel->getWorldPosition(0))) << "face " << face;
        EXPECT_NEAR(panel->plane().getDistance(world), 0, 1e-5f);
        // The item's local +Y points away from the wall, so it has to match the plane's normal on
        // both faces.
        const Ogre::Vector3 outward = panel->getWorldRotation() * Ogre::Vector3::UNIT_Y;
        EXPECT_TRUE(near(panel->plane().normal, outward)) << "face " << face;
        panel->destroy();
    }
}

TEST(HomeAtWallObject, FreedItemUsesTheGroundPlane)
{
    WallSet walls;
    HomeWall* wall = walls.add({0, 0}, {4, 0});
    auto* box = new HomePowerBox;
    box->attachToWall(wall, 1, {1, 0.3f});
    // Giving a free transform also detaches the item, after which its plane is horizontal and the
    // wall position no longer counts.
    box->setFreeTransform(Ogre::Vector3(2, 3, 1), Ogre::Quaternion::IDENTITY);
    EXPECT_EQ(box->getAttachWall(), nullptr);
    EXPECT_TRUE(near(box->plane().normal, Ogre::Vector3::UNIT_Z));
    EXPECT_TRUE(near(box->planeXAxis(), Ogre::Vector3::UNIT_X));
    EXPECT_TRUE(near(box->getWorldPosition(0), Ogre::Vector3(2, 3, 1)));
    box->destroy();
}

TEST(HomeAtWallObject, ItemFallsBackToItsStoredPlaceWhenTheWallEnds)
{
    WallSet walls;
    HomeWall* wall = walls.add({0, 0}, {4, 0});
    auto* box = new HomePowerBox;
    box->attachToWall(wall, 1, {1, 0.3f});
    // The box outlives its wall. It must drop the pointer to it and answer with the stored
    // position, which equals its last place on face 1.
    wall->destroy();
    EXPECT_EQ(box->getAttachWall(), nullptr);
    EXPECT_TRUE(near(box->getWorldPosition(0), Ogre::Vector3(3, 0.1f, 0.3f)));
    box->destroy();
}

TEST(HomeAtWallObject, NewItemsHaveTheirLayersAndLimits)
{
    auto* box = new HomePowerBox;
    auto* line = new HomePowerLine;
    auto* panel = new HomePowerPanel;
    EXPECT_FLOAT_EQ(box->ampereLimit(), 80);
    EXPECT_EQ(box->layerId(), 1);
    EXPECT_FLOAT_EQ(line->ampereLimit(), 20);
    EXPECT_EQ(line->layerId(), 4);
    EXPECT_EQ(panel->layerId(), 1);
    expectNear(box->rectInPlane().localBox().max, {0.25f, 0.175f});
    // A new box already has its size in the plane, but its bounds are still empty.
    EXPECT_TRUE(box->bounds().localBox().size() == Vector2(0, 0));
    box->destroy();
    line->destroy();
    panel->destroy();
}

// Writes down a line's point signals as text, in the order they arrive. The connected functions
// hold the address of this object, so it must not be copied or moved, and it has to live as long
// as the line can still send signals.
struct LineRecorder {
    std::vector<std::string> events;
    explicit LineRecorder(HomeLineBase& line)
    {
        line.pointAdded.connect([this](int i) { events.push_back("added " + std::to_string(i)); });
        line.pointRemoved.connect([this](int i) { events.push_back("removed " + std::to_string(i)); });
        line.pointChanged.connect([this](int i) { events.push_back("changed " + std::to_string(i)); });
    }
};

TEST(HomeLineBase, PointsAreReportedByIndex)
{
    auto* line = new HomePowerLine;
    // An index of -1 appends. These three points are added before the recorder connects, so they
    // leave no events.
    HomeLinePoint* first = line->insertPoint(-1);
    HomeLinePoint* second = line->insertPoint(-1);
    HomeLinePoint* third = line->insertPoint(-1);
    LineRecorder recorder(*line);
    HomeLinePoint* fourth = line->insertPoint(-1);
    // Inserting at 0 shifts the others up: the order is now front, first, second, third, fourth.
    HomeLinePoint* front = line->insertPoint(0);
    EXPECT_EQ(line->points().front(), front);
    EXPECT_EQ(line->findPreviousPoint(front), nullptr);
    EXPECT_EQ(line->findPreviousPoint(second), first);
    EXPECT_EQ(fourth->owner(), line);

    auto* stranger = new HomeLinePoint;
    auto* otherLine = new HomePowerLine;
    HomeLinePoint* otherFirst = otherLine->insertPoint(-1);
    // Neither the point without a line nor the point of another line may be removed here or
    // reported. Then second goes from index 2, which moves fourth from index 4 to 3.
    line->removePoint(stranger);
    line->removePoint(otherFirst);
    line->removePoint(second);
    // A point after the removed one, and a point first in another line, which is none of this one's.
    line->notifyPointChanged(fourth);
    line->notifyPointChanged(otherFirst);
    // The comparison comes before destroy(), so whatever the line sends while it ends is not part
    // of it.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"added 3", "added 0", "removed 2", "changed 3"}));
    EXPECT_EQ(line->findPreviousPoint(third), first);
    EXPECT_EQ(otherLine->points(), std::vector<HomeLinePoint*>{otherFirst});
    stranger->destroy();
    otherLine->destroy();
    line->destroy();
}

TEST(HomeLineBase, MovingAWallReportsThePointsOnIt)
{
    WallSet walls;
    HomeWall* wall = walls.add({0, 0}, {4, 0});
    HomeWall* other = walls.add({0, 3}, {4, 3});
    auto* line = new HomePowerLine;
    // The point on the other wall takes index 0, so a line that reported by position on the wall,
    // or reported everything, would give different numbers.
    line->insertPoint(-1)->attachToWall(other, 0, {1, 1});
    line->insertPoint(-1)->attachToWall(wall, 0, {1, 1});
    line->insertPoint(-1)->attachToWall(wall, 1, {2, 1});
    LineRecorder recorder(*line);
    wall->setPosition2({5, 0});
    // One change per point on the moved wall, on either face, in index order.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"changed 1", "changed 2"}));
    line->destroy();
}

// Whatever draws an item (its plan item, its 3D object) follows the item's own signal; an item
// silent when its wall moves is left behind at the old place.
TEST(HomeAtWallObject, MovingTheWallMovesTheItemsOnIt)
{
    WallSet walls;
    HomeWall* wall = walls.add({0, 0}, {4, 0});
    auto* panel = new HomePowerPanel;
    auto* box = new HomePowerBox;
    panel->attachToWall(wall, 1, {1, 1.2f});
    box->attachToWall(wall, 0, {2, 1.5f});
    int panelMoves = 0;
    int boxMoves = 0;
    // The counters are captured by reference; both items are destroyed below while the counters
    // still exist.
    panel->geometryChanged.connect([&](HomeEntityBase*) { ++panelMoves; });
    box->geometryChanged.connect([&](HomeEntityBase*) { ++boxMoves; });

    // Between the two calls the wall is slanted, so the items pass through an intermediate place.
    // How many signals that takes is left open; at least one is required.
    wall->setPosition1({0, 1});
    wall->setPosition2({4, 1});
    EXPECT_GE(panelMoves, 1);
    EXPECT_GE(boxMoves, 1);
    EXPECT_TRUE(near(panel->storedWorldPosition(), panel->getWorldPosition(0)));
    EXPECT_TRUE(near(box->storedWorldPosition(), box->getWorldPosition(0)));
    // The wall now runs at y = 1, and face 0 lies 0.1 below it.
    EXPECT_NEAR(box->getWorldPosition(0).y, 0.9f, 1e-5f);
    panel->destroy();
    box->destroy();
}

} // namespace
