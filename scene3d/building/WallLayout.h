#pragma once

#include <OgreVector.h>

#include <array>
#include <vector>

// Where each quad of a wall goes, in the wall's own frame (x along the wall from position1,
// y across it, z up). Pure arithmetic, so the layout can be checked without an engine.

// Every wall stands this high; quads above an opening reach up to it.
constexpr float kWallHeight = 3.0f;

// One quad: its kind (which way it faces, as HousePlane::setKind), its size and the
// position of its container. A quad with bounds off is not drawn.
struct WallQuad
{
    int kind = 0;
    float width = 0;
    float height = 0;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    bool boundsEnabled = true;
};

// Positions inside a set of quads: a span set uses the first two, an opening set all eight.
enum WallQuadSlot { Face0 = 0, Face1, SillFace0, SillFace1, Lintel, SillTop, StartJamb, EndJamb, WallQuadSlotCount };

// The kind each slot is built with.
int wallQuadKind(int slot);

// The two long faces as trimmed by the joints, in the wall frame.
struct WallFaces
{
    Ogre::Vector2 start0, end0, start1, end1;
    float thickness = 0;
    float offset = 0;
};

// An opening along the wall: p, w, h and the sill height v.
struct WallOpeningBox
{
    float position = 0;
    float width = 0;
    float height = 0;
    float vposition = 0;
};

// An opening and the wall it stands in, as a door or a window lays itself out.
struct OpeningInWall : WallOpeningBox
{
    float wallThickness = 0;
    float wallOffset = 0;
};

struct WallLayout
{
    WallQuad top, startCap, endCap;
    // Laid out only while there are no openings.
    WallQuad fullFace0, fullFace1;
    // Span, opening, span, ..., span: 2n + 1 sets for n openings, none without openings.
    std::vector<std::array<WallQuad, WallQuadSlotCount>> sets;
};

// The layout of the wall around its openings, which must come sorted along the wall. Sizes
// never go below zero: overlapping openings or openings above the wall's height give empty
// quads, not mirrored ones.
WallLayout layoutWall(const WallFaces& faces, const std::vector<WallOpeningBox>& openings);

// What the wall needs to know of an opening to decide whether it cuts a hole.
struct OpeningState
{
    bool alive = true;
    bool visible3d = true;
    float position = 0;
};

// The indices of the openings that cut holes (alive and shown in 3D), sorted by position;
// equal positions keep their list order.
std::vector<size_t> holeOrder(const std::vector<OpeningState>& openings);
