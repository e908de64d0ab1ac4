#include "exchange/VertexWelder.h"

#include <cstring>

namespace {

constexpr std::size_t kFloats = sizeof(MeshVertex) / sizeof(float);

struct Floats
{
    float values[kFloats];
};

Floats floatsOf(const MeshVertex& vertex)
{
    Floats floats;
    std::memcpy(floats.values, &vertex, sizeof vertex); // the vertex is eleven packed floats
    return floats;
}

} // namespace

std::size_t VertexWelder::Hash::operator()(const MeshVertex& vertex) const
{
    const Floats floats = floatsOf(vertex);
    const float* values = floats.values;
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < kFloats; ++i) {
        std::uint32_t bits = 0;
        if (values[i] != 0.0f) // -0 and +0 compare equal, so they must hash alike
            std::memcpy(&bits, &values[i], sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    }
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

bool VertexWelder::Equal::operator()(const MeshVertex& a, const MeshVertex& b) const
{
    const Floats x = floatsOf(a);
    const Floats y = floatsOf(b);
    for (std::size_t i = 0; i < kFloats; ++i)
        if (x.values[i] != y.values[i])
            return false;
    return true;
}

std::uint32_t VertexWelder::indexOf(const MeshVertex& vertex)
{
    const auto inserted = m_indices.emplace(vertex, static_cast<std::uint32_t>(m_vertices.size()));
    if (inserted.second)
        m_vertices.push_back(vertex);
    return inserted.first->second;
}
