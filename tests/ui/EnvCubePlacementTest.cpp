#include "ui/EnvCubePlacement.h"

#include <QPolygonF>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Room = std::vector<Vector2>;

const Room kLiving{{0, 0}, {5, 0}, {5, 4}, {0, 4}};
const Room kBedroom{{6, 0}, {10, 0}, {10, 4}, {6, 4}};
// An L whose centroid lies in its missing corner.
const Room kEll{{0, 0}, {6, 0}, {6, 1}, {1, 1}, {1, 6}, {0, 6}};

bool inside(const Room& room, const Ogre::Vector3& p)
{
    QPolygonF polygon;
    for (const Vector2& c : room)
        polygon << QPointF(c.x, c.y);
    return polygon.containsPoint(QPointF(p.x, p.y), Qt::OddEvenFill);
}

} // namespace

// A new reflection cube must stand inside a room the view shows, at the capture height: never
// outside every room nor high up, where it would mirror the sky.
TEST(EnvCubePlacement, TheCubeStandsInTheRoomInViewAtTheCaptureHeight)
{
    const struct {
        const char* view;
        Ogre::Vector3 camera, direction;
        std::vector<Room> rooms;
        const Room* expectedRoom;   // null: no room
        Ogre::Vector3 exactly;      // checked where not zero
    } cases[] = {
        {"the first view, from 7 m up and outside, on the room", {6.5f, -6, 7}, {-4, 8, -7}, {kLiving}, &kLiving, {}},
        {"inside, the point ahead in the room", {1, 2, 1.6f}, {1, 0, 0}, {kLiving}, &kLiving, {2.5f, 2, 1.5f}},
        {"inside, facing a wall closer than 1.5 m", {4.5f, 2, 1.6f}, {1, 0, 0}, {kLiving}, &kLiving, {2.5f, 2, 1.5f}},
        {"looking up at the sky from outside", {2.5f, -5, 1.6f}, {0, 0, 1}, {kLiving}, &kLiving, {}},
        {"of two rooms, the one ahead", {8, -6, 7}, {0, 8, -7}, {kLiving, kBedroom}, &kBedroom, {}},
        {"of two rooms, the one straight ahead though neither is hit", {3, -30, 1.6f}, {0, 1, 0.5f},
         {kLiving, kBedroom}, &kLiving, {2.5f, 2, 1.5f}},
        {"an L-shaped room the view misses", {-20, 0.5f, 1.6f}, {-1, 0, 0}, {kEll}, &kEll, {}},
        {"no rooms, looking level", {10, 10, 1.6f}, {1, 0, 0}, {}, nullptr, {11.5f, 10, 1.5f}},
        {"no rooms, looking down: at the view's centre", {0, -6, 7}, {0, 1, -1}, {}, nullptr, {0, -0.5f, 1.5f}},
        {"no rooms, looking down at a slant too flat to reach", {0, 0, 1.6f}, {1, 0, -0.001f}, {}, nullptr,
         {1.5f, 0, 1.5f}},
        {"a room still being drawn counts as none", {10, 10, 1.6f}, {1, 0, 0}, {{{0, 0}, {5, 0}}}, nullptr,
         {11.5f, 10, 1.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        const Ogre::Vector3 at = EnvCubePlacement::place(c.camera, c.direction, c.rooms);
        EXPECT_FLOAT_EQ(at.z, EnvCubePlacement::kHeight);
        if (c.expectedRoom)
            EXPECT_TRUE(inside(*c.expectedRoom, at)) << at.x << ", " << at.y;
        if (c.exactly != Ogre::Vector3::ZERO)
            EXPECT_LT(at.distance(c.exactly), 1e-4f) << at.x << ", " << at.y;
    }
}

// How far the point lies from the nearest wall of the rectangle (x0, y0)-(x1, y1) it is in.
float clearOfWalls(float x0, float y0, float x1, float y1, const Ogre::Vector3& p)
{
    return std::min({p.x - x0, x1 - p.x, p.y - y0, y1 - p.y});
}

// The sight line from the camera to the point, where it passes over the wall y = 0.
float heightOverTheNearWall(const Ogre::Vector3& camera, const Ogre::Vector3& p)
{
    const float t = (0 - camera.y) / (p.y - camera.y);
    return camera.z + t * (p.z - camera.z);
}

// A view from outside and above whose centre line reaches the capture height just inside the
// near wall put the cube in the wall, behind it as the view looks: the cube stands half a
// metre clear of the walls, on the view's centre line, where the line of sight passes over the
// 3 m walls. A room too narrow for the clearance still gets a cube inside it, as clear of its
// walls as the room allows.
TEST(EnvCubePlacement, ANewCubeStandsClearOfTheWallsWhereTheViewSeesIt)
{
    const struct {
        const char* view;
        Ogre::Vector3 camera, direction;
    } views[] = {
        {"the centre line 2 cm inside the near wall", {2.5f, -6, 7}, {0, 6.02f, -5.5f}},
        {"the centre line on the floor 1 cm inside the near wall", {2.5f, -4, 6}, {0, 4.01f, -6}},
        {"the first view", {6.5f, -6, 7}, {-4, 8, -7}},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.view);
        const Ogre::Vector3 at = EnvCubePlacement::place(v.camera, v.direction, {kLiving});
        EXPECT_GE(clearOfWalls(0, 0, 5, 4, at), EnvCubePlacement::kClearance) << at.x << ", " << at.y;
        EXPECT_GE(heightOverTheNearWall(v.camera, at), EnvCubePlacement::kWallHeight) << at.x << ", " << at.y;
        const Ogre::Vector3 fromCamera(at.x - v.camera.x, at.y - v.camera.y, 0);
        const Ogre::Vector3 view(v.direction.x, v.direction.y, 0);
        EXPECT_LT(fromCamera.normalisedCopy().crossProduct(view.normalisedCopy()).length(), 1e-3f) << "off the view's line";
    }

    const Room corridor{{0, 0}, {6, 0}, {6, 0.6f}, {0, 0.6f}};
    const Ogre::Vector3 in = EnvCubePlacement::place({3, 0.05f, 1.6f}, {1, 0, 0}, {corridor});
    EXPECT_TRUE(inside(corridor, in)) << in.x << ", " << in.y;
    EXPECT_NEAR(clearOfWalls(0, 0, 6, 0.6f, in), 0.3f, EnvCubePlacement::kStep) << in.x << ", " << in.y;
}

TEST(EnvCubePlacement, APointInsideEveryRoomShape)
{
    const Room shapes[] = {
        kLiving,
        kEll,
        {{0, 0}, {4, 0}, {4, 4}, {3, 4}, {3, 1}, {1, 1}, {1, 4}, {0, 4}}, // a U, centroid in its gap
        {{0, 0}, {0, 4}, {5, 4}, {5, 0}},                                 // clockwise
    };
    for (const Room& shape : shapes) {
        const Vector2 p = EnvCubePlacement::pointInside(shape);
        EXPECT_TRUE(inside(shape, Ogre::Vector3(p.x, p.y, 0))) << p.x << ", " << p.y;
    }
}
