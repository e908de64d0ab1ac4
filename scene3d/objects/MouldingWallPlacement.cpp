#include "scene3d/objects/MouldingWallPlacement.h"

#include "document/walls/HomeWall.h"
#include "document/walls/WallAttachment.h"

#include <algorithm>

namespace {

constexpr float kEdgeSnap = 0.15f;
// Openings lower than this reach the floor and cut a skirting.
constexpr float kFloorOpening = 0.15f;
constexpr float kMitre = 45.0f;

// Only a single wall leaving to one side turns the face round a corner; walls on both sides
// or a straight run on leave the end square.
bool turnsAt(HomeWall& wall, int end, int side)
{
    float tA = 0, tB = 0, oA = 0, oB = 0;
    return wall.getEndJoint(end, tA, tB, oA, oB) == side;
}

} // namespace

std::optional<MouldingWallPlacement> placeMouldingOnWall(HomeWall& wall, int boxFace, const Ogre::Vector2& facePoint,
                                                         float faceHeight, int relyEdge, bool breakAtDoors)
{
    if (boxFace != 2 && boxFace != 3)
        return std::nullopt;
    MouldingWallPlacement placement;
    placement.relyEdge = relyEdge;
    float fy = facePoint.y;
    if (fy < kEdgeSnap) {
        placement.relyEdge = 0;
        fy = 0;
    } else if (faceHeight - fy < kEdgeSnap) {
        placement.relyEdge = 1;
        fy = faceHeight;
    }

    const float wallLength = wall.getLength();
    Vector2 start, end;
    wall.getFaceSegment(boxFace == 3 ? 0 : 1, start, end);
    float s = start.x;
    float e = end.x;
    // Box face 2 runs from the wall's second end back to its first.
    const float fx = boxFace == 3 ? facePoint.x : wallLength - facePoint.x;

    if (boxFace == 3) {
        placement.headAngle1 = turnsAt(wall, 1, 1) ? kMitre : 0.0f;
        placement.headAngle0 = turnsAt(wall, 0, 2) ? kMitre : 0.0f;
    } else {
        placement.headAngle1 = turnsAt(wall, 0, 1) ? kMitre : 0.0f;
        placement.headAngle0 = turnsAt(wall, 1, 2) ? kMitre : 0.0f;
    }

    if (breakAtDoors) {
        for (const WallAttachment* opening : wall.attachments()) {
            if (!opening->isAlive() || opening->getVPosition() >= kFloorOpening)
                continue;
            const float openingEnd = opening->getPosition() + opening->getWidth();
            if (openingEnd <= fx)
                s = std::max(s, openingEnd);
            if (opening->getPosition() >= fx)
                e = std::min(e, opening->getPosition());
        }
    }

    placement.length = e - s;
    placement.localPos = Ogre::Vector3(boxFace == 2 ? wallLength - e : s, fy, 0);
    return placement;
}
