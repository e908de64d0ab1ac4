#include "ui/EnvCubePlacement.h"

#include <QPolygonF>
#include <gtest/gtest.h>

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
