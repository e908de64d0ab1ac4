#pragma once

#include <OgreVector.h>

#include <optional>

class HomeWall;

// Where a moulding drawn on a long side of a wall goes: the stretch of the wall face under
// the cursor, snapped to the face's lower or upper edge near them, mitred where the face
// turns round a corner of the wall loop.
struct MouldingWallPlacement
{
    int relyEdge = 0;
    float length = 0;
    // On the box face: x along it from its origin, y up it.
    Ogre::Vector3 localPos = Ogre::Vector3::ZERO;
    float headAngle0 = 0;
    float headAngle1 = 0;
};

// The placement on box face 3 (wall face 0) or 2 (wall face 1) of the wall, for the cursor at
// facePoint (box face coordinates) on a face of the given height; relyEdge is the edge kept
// when the cursor is near neither. With breakAtDoors the stretch ends at the nearest alive
// openings that reach the floor on either side of the cursor. None for any other face.
std::optional<MouldingWallPlacement> placeMouldingOnWall(HomeWall& wall, int boxFace, const Ogre::Vector2& facePoint,
                                                         float faceHeight, int relyEdge, bool breakAtDoors);
