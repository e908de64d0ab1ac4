#pragma once

#include "render/meshes/MeshVertexLayout.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Gives equal vertices one index: a vertex equal in every float to one met before takes that
// one's index, any other is appended. Indices follow first occurrence. The hash is of the
// exact bits (with -0 as +0), so its time does not depend on where the vertices lie.
class VertexWelder
{
public:
    // `expected`: about how many distinct vertices will come (the table is sized for them).
    VertexWelder(std::vector<MeshVertex>& vertices, std::size_t expected);

    std::uint32_t indexOf(const MeshVertex& vertex);

private:
    void grow();

    std::vector<MeshVertex>& m_vertices;
    // Open addressing with linear probing: vertex index + 1 (0: empty) and the hash's high
    // half, which spares most comparisons of unequal vertices.
    struct Slot
    {
        std::uint32_t index = 0;
        std::uint32_t tag = 0;
    };
    std::vector<Slot> m_slots;
};

// Equal in every float (so -0 equals +0). Equal bytes are equal floats, the values being
// finite: the common case needs no float comparison.
inline bool sameVertex(const MeshVertex& a, const MeshVertex& b)
{
    if (std::memcmp(&a, &b, sizeof a) == 0)
        return true;
    return a.position[0] == b.position[0] && a.position[1] == b.position[1] && a.position[2] == b.position[2] &&
           a.normal[0] == b.normal[0] && a.normal[1] == b.normal[1] && a.normal[2] == b.normal[2] &&
           a.uv[0] == b.uv[0] && a.uv[1] == b.uv[1] && a.tangent[0] == b.tangent[0] &&
           a.tangent[1] == b.tangent[1] && a.tangent[2] == b.tangent[2];
}
