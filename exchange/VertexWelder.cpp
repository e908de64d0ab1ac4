/*
 * Finds a vertex's index by probing a power-of-two table whose slots refer back into the caller's
 * vertex list. The list alone holds the vertices, so while a welder is in use it must change only
 * through indexOf. Growing rebuilds the table from the list.
 */
#include "exchange/VertexWelder.h"

#include <cstring>

namespace {

// -0 equals +0, so it must hash alike.
inline std::uint64_t wordOf(const float* pair, bool single = false)
{
    std::uint32_t low, high = 0;
    std::memcpy(&low, pair, 4);
    if (!single)
        std::memcpy(&high, pair + 1, 4);
    low = low == 0x80000000u ? 0 : low;
    high = high == 0x80000000u ? 0 : high;
    return low | static_cast<std::uint64_t>(high) << 32;
}

// The eleven floats fill seven words: six are mixed in two lanes of three, the seventh joins at
// the end. The last shift folds the high half into the low bits, which choose the slot.
inline std::uint64_t hashOf(const MeshVertex& v)
{
    const std::uint64_t words[6] = {wordOf(v.position),     wordOf(v.position + 2, true), wordOf(v.normal),
                                    wordOf(v.normal + 2, true), wordOf(v.uv),             wordOf(v.tangent)};
    const std::uint64_t last = wordOf(v.tangent + 2, true);
    std::uint64_t a = 0x243F6A8885A308D3ull, b = 0x13198A2E03707344ull;
    for (std::size_t i = 0; i < 3; ++i) {
        a = (a ^ words[i]) * 0x9E3779B97F4A7C15ull;
        b = (b ^ words[i + 3]) * 0xC2B2AE3D27D4EB4Full;
        a ^= a >> 31;
        b ^= b >> 29;
    }
    const std::uint64_t hash = (a ^ (b >> 1) ^ last) * 0xff51afd7ed558ccdull;
    return hash ^ (hash >> 32);
}

} // namespace

VertexWelder::VertexWelder(std::vector<MeshVertex>& vertices, std::size_t expected) : m_vertices(vertices)
{
    // Twice the expected count, rounded up to a power of two: 3000 expected vertices give 8192
    // slots. Beyond 2^20 slots the table grows only on demand.
    std::size_t slots = 1024;
    while (slots < 2 * expected && slots < (std::size_t(1) << 20))
        slots *= 2;
    m_slots.resize(slots);
}

std::uint32_t VertexWelder::indexOf(const MeshVertex& vertex)
{
    // At most half the slots are ever taken, so the probe below meets an empty one and ends. 1024
    // slots hold 512 vertices; the next call doubles the table.
    if ((m_vertices.size() + 1) * 2 > m_slots.size())
        grow();
    const std::uint64_t hash = hashOf(vertex);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot entry = m_slots[slot];
        if (entry.index == 0) {
            const auto index = static_cast<std::uint32_t>(m_vertices.size());
            m_slots[slot] = Slot{index + 1, tag};
            m_vertices.push_back(vertex);
            return index;
        }
        if (entry.tag == tag && sameVertex(m_vertices[entry.index - 1], vertex))
            return entry.index - 1;
    }
}

void VertexWelder::grow()
{
    m_slots.assign(m_slots.empty() ? 1024 : m_slots.size() * 2, Slot{});
    const std::size_t mask = m_slots.size() - 1;
    // The stored vertices are distinct, so each just takes the next free slot without a
    // comparison, and keeps its index.
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        const std::uint64_t hash = hashOf(m_vertices[i]);
        std::size_t slot = hash & mask;
        while (m_slots[slot].index != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = Slot{static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(hash >> 32)};
    }
}

