#pragma once

#include "foundation/geometry/Vector2.h"

#include <OgreVector.h>
#include <vector>

// Where a new reflection cube goes: inside a room the view shows, its capture point at a
// height that sees the room. A point just ahead of the camera is often outside every room and
// high up (the first view looks down on the plan from 7 m), where the cube mirrors the sky.
//
// The rooms are floor polygons on the plan (world x and y, floor at height 0). Tried in turn:
// the point kAhead metres ahead, where the view's centre line crosses the capture height, and
// where it meets the floor; the first that lies in a room gives the cube's place there. Failing
// all three, the cube goes into the room that lies most nearly straight ahead. Without rooms
// it goes where the centre line crosses the capture height within kReach metres, else kAhead
// metres ahead. Always at the capture height.
//
// A place in a room is then moved on along the view, deeper into the room, until it stands
// kClearance clear of the room's walls and the view sees it over them (walls kWallHeight
// high): a point just inside the near wall stands in the wall, or behind it as the view
// looks. Where no place on that way is both, the first one clear of the walls; where none is
// clear, the clearest of the way and the room's inside point.
struct EnvCubePlacement {
    static constexpr float kAhead = 1.5f;
    static constexpr float kReach = 20.0f;
    // The middle of a room of walls 3 m high, where the cube's 3 m box spans floor to ceiling.
    static constexpr float kHeight = 1.5f;
    static constexpr float kWallHeight = 3.0f;
    static constexpr float kClearance = 0.5f;
    // The steps in which the way into the room is tried.
    static constexpr float kStep = 0.05f;

    static Ogre::Vector3 place(const Ogre::Vector3& camera, const Ogre::Vector3& direction,
                               const std::vector<std::vector<Vector2>>& rooms);
    // A point inside the polygon: its centroid when that lies inside, else the middle of the
    // widest stretch of the polygon along the line through the centroid parallel to the x axis.
    static Vector2 pointInside(const std::vector<Vector2>& polygon);

private:
    // The place in the room, from the start on along the view (see above).
    static Ogre::Vector3 settle(const Ogre::Vector3& camera, const Ogre::Vector3& direction, const Vector2& start,
                                const std::vector<Vector2>& room, const std::vector<std::vector<Vector2>>& rooms);
};
