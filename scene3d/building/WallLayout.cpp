/*
 * Works out where every quad of a wall goes, as plain arithmetic on values. holeOrder picks and
 * sorts the openings that cut holes, and layoutWall walks openings in that order once, emitting a
 * span set before each and a last span after them. Nothing is kept between calls, so the same
 * input gives the same layout.
 */
#include "scene3d/building/WallLayout.h"

#include <algorithm>
#include <numeric>

namespace {

// Indexed by WallQuadSlot, so the order must follow that enum. layoutWall writes the same kinds by
// hand for each slot, and the two must change together.
constexpr int Kinds[WallQuadSlotCount] = {1, 0, 1, 0, 3, 2, 4, 5};

// A sill lower than this stands on the floor and has no sill quads to show.
constexpr double FloorSill = 0.0001;

// A NaN also becomes 0, since it fails the comparison.
float nonNegative(float value)
{
    return value > 0 ? value : 0;
}

WallQuad quad(int kind, float width, float height, float x, float y, float z)
{
    WallQuad q;
    q.kind = kind;
    q.width = nonNegative(width);
    q.height = nonNegative(height);
    q.position = Ogre::Vector3(x, y, z);
    return q;
}

} // namespace

int wallQuadKind(int slot)
{
    return slot >= 0 && slot < WallQuadSlotCount ? Kinds[slot] : -1;
}

WallLayout layoutWall(const WallFaces& f, const std::vector<WallOpeningBox>& openings)
{
    WallLayout layout;
    const float t = f.thickness;
    const float half = static_cast<float>(static_cast<double>(t) / 2);
    const float yLow = -half + f.offset;
    const float yHigh = half + f.offset;
    const float minStart = std::min(f.start0.x, f.start1.x);
    const float maxEnd = std::max(f.end0.x, f.end1.x);

    const float topWidth = Ogre::Vector2(maxEnd - minStart, f.end0.y - f.start0.y).length();
    layout.top = quad(2, topWidth, t, minStart, f.start0.y, kWallHeight);
    // The caps stand at the inner end of the two trimmed faces, the top reaches the outer one.
    // With start0.x = 0 and start1.x = 0.1 the top begins at 0 and the start cap stands at 0.1.
    layout.startCap = quad(5, t, kWallHeight, std::max(f.start0.x, f.start1.x), f.start0.y, 0);
    layout.endCap = quad(4, t, kWallHeight, std::min(f.end0.x, f.end1.x), f.start0.y, 0);

    if (openings.empty()) {
        layout.fullFace0 = quad(1, (f.end0 - f.start0).length(), kWallHeight, f.start0.x, f.start0.y, 0);
        layout.fullFace1 = quad(0, (f.end1 - f.start1).length(), kWallHeight, f.start1.x, f.start1.y, 0);
        return layout;
    }

    auto span = [&](float from0, float from1, float to0, float to1) {
        std::array<WallQuad, WallQuadSlotCount> set;
        set[Face0] = quad(1, to0 - from0, kWallHeight, from0, yLow, 0);
        set[Face1] = quad(0, to1 - from1, kWallHeight, from1, yHigh, 0);
        return set;
    };

    // Two cursors, because the joints may trim the faces differently. After the first opening both
    // continue from its far edge.
    float spanStart0 = f.start0.x;
    float spanStart1 = f.start1.x;
    for (const WallOpeningBox& o : openings) {
        const float p = o.position, w = o.width, h = o.height, v = o.vposition;
        layout.sets.push_back(span(spanStart0, spanStart1, p, p));

        std::array<WallQuad, WallQuadSlotCount> set;
        // What is left above the opening: v = 0.9 and h = 1.5 leave 0.6. A taller opening gives a
        // negative value, which quad() turns into 0.
        const float head = kWallHeight - (v + h);
        set[Face0] = quad(1, w, head, p, yLow, v + h);
        set[Face1] = quad(0, w, head, p, yHigh, v + h);
        set[Lintel] = quad(3, w, t, p, yLow, v + h);
        set[StartJamb] = quad(4, t, h, p, yLow, v);
        set[EndJamb] = quad(5, t, h, p + w, yLow, v);
        set[SillTop] = quad(2, w, t, p, yLow, v);
        set[SillFace0] = quad(1, w, v, p, yLow, 0);
        set[SillFace1] = quad(0, w, v, p, yHigh, 0);
        const bool onFloor = static_cast<double>(v) < FloorSill;
        for (int slot : {SillTop, SillFace0, SillFace1})
            set[slot].boundsEnabled = !onFloor;
        layout.sets.push_back(set);

        spanStart0 = spanStart1 = p + w;
    }
    layout.sets.push_back(span(spanStart0, spanStart1, f.end0.x, f.end1.x));
    return layout;
}

std::vector<size_t> holeOrder(const std::vector<OpeningState>& openings)
{
    std::vector<size_t> order;
    for (size_t i = 0; i < openings.size(); ++i) {
        if (openings[i].alive && openings[i].visible3d)
            order.push_back(i);
    }
    // Indices are sorted, not states, so a caller can map the result back to its own list.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return openings[a].position < openings[b].position; });
    return order;
}
