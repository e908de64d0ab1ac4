#pragma once

#include "render/MeshVertexLayout.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// Gives equal vertices one index: a vertex equal in every float to one met before takes that
// one's index, any other is appended. Indices follow first occurrence. The hash is of the
// exact bits (with -0 as +0), so its time does not depend on where the vertices lie.
class VertexWelder
{
public:
    explicit VertexWelder(std::vector<MeshVertex>& vertices) : m_vertices(vertices) {}

    std::uint32_t indexOf(const MeshVertex& vertex);

private:
    struct Hash
    {
        std::size_t operator()(const MeshVertex& vertex) const;
    };
    struct Equal
    {
        bool operator()(const MeshVertex& a, const MeshVertex& b) const;
    };

    std::vector<MeshVertex>& m_vertices;
    std::unordered_map<MeshVertex, std::uint32_t, Hash, Equal> m_indices;
};
