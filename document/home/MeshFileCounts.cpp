/*
 * Measures a binary mesh file without building the mesh. The walk steps from chunk to chunk by
 * their lengths and checks each range before reading it. The first mismatch throws Malformed,
 * which countMeshFile turns into default counts, so a damaged file never yields partial ones.
 */
#include "document/home/MeshFileCounts.h"

#include "document/home/MeshChunks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using namespace meshChunks;

struct Malformed {};

// Walks the chunks as the engine's reader does, reading only counts and sizes; throws
// Malformed where the chunks or the counts do not fit the bytes.
class ChunkWalk
{
public:
    // Keeps a pointer into the bytes, not a copy, so they must outlive the walk.
    explicit ChunkWalk(const QByteArray& bytes)
        : m_data(reinterpret_cast<const unsigned char*>(bytes.constData())), m_size(std::size_t(bytes.size()))
    {
    }

    MeshFileCounts counts()
    {
        if (m_size < 2 || u16(0) != Header)
            throw Malformed();
        // The header's text runs to the first line feed, and the mesh chunk starts right after it.
        const void* feed = std::memchr(m_data + 2, '\n', m_size - 2);
        if (!feed)
            throw Malformed();
        const std::size_t mesh = std::size_t(static_cast<const unsigned char*>(feed) - m_data) + 1;
        // The mesh chunk must end exactly where the file does; bytes left over are refused as well
        // as missing ones.
        if (chunkId(mesh, m_size) != Mesh || chunkEnd(mesh, m_size) != m_size)
            throw Malformed();
        std::size_t at = mesh + kChunkHeader + 1; // and the mesh's skeletal flag
        if (at > m_size)
            throw Malformed();
        MeshFileCounts counts;
        std::size_t sharedVertices = 0;
        while (at < m_size) {
            const std::size_t end = chunkEnd(at, m_size);
            // A submesh that shares vertices uses the count of the last geometry chunk before it,
            // or 0 if there was none. Chunks of other kinds are stepped over by length.
            if (chunkId(at, end) == Geometry)
                sharedVertices = geometry(at, end, counts);
            else if (chunkId(at, end) == SubMesh)
                subMesh(at, end, sharedVertices, counts);
            at = end;
        }
        return counts;
    }

private:
    // Low byte first: the bytes 00 10 give 0x1000, whatever the machine's own byte order.
    std::uint16_t u16(std::size_t at) const { return std::uint16_t(m_data[at] | m_data[at + 1] << 8); }
    std::uint32_t u32(std::size_t at) const
    {
        return std::uint32_t(m_data[at]) | std::uint32_t(m_data[at + 1]) << 8 | std::uint32_t(m_data[at + 2]) << 16
               | std::uint32_t(m_data[at + 3]) << 24;
    }
    void need(std::size_t at, std::size_t count, std::size_t end) const
    {
        // The first test keeps end - at from wrapping below zero, and comparing with that
        // difference avoids an overflow in at + count.
        if (at > end || count > end - at)
            throw Malformed();
    }
    std::uint16_t chunkId(std::size_t at, std::size_t end) const
    {
        need(at, kChunkHeader, end);
        return u16(at);
    }
    // Where the chunk at `at` ends; it must fit in its parent, which ends at `end`.
    std::size_t chunkEnd(std::size_t at, std::size_t end) const
    {
        need(at, kChunkHeader, end);
        const std::uint32_t length = u32(at + 2);
        // The length includes the chunk's own header. A smaller one is refused, as a length of 0
        // would keep the walk on the same chunk forever.
        if (length < kChunkHeader || length > end - at)
            throw Malformed();
        return at + length;
    }

    // The vertex count of a geometry chunk; its buffers' bytes are added to the counts.
    std::size_t geometry(std::size_t at, std::size_t end, MeshFileCounts& counts) const
    {
        std::size_t child = at + kChunkHeader;
        need(child, 4, end);
        const std::uint64_t vertices = u32(child);
        for (child += 4; child < end;) {
            const std::size_t childEnd = chunkEnd(child, end);
            if (u16(child) == VertexBuffer) {
                // Its source, its vertex size, then the chunk of the data, which must hold them.
                need(child + kChunkHeader, 4 + kChunkHeader, childEnd);
                // Multiplied in 64 bits, where a 32-bit count times a 16-bit size cannot overflow:
                // 100 vertices of 32 bytes need 3200.
                const std::uint64_t bytes = vertices * u16(child + kChunkHeader + 2);
                if (bytes > childEnd - (child + kChunkHeader + 4 + kChunkHeader))
                    throw Malformed();
                counts.dataBytes += std::size_t(bytes);
            }
            child = childEnd;
        }
        return std::size_t(vertices);
    }

    void subMesh(std::size_t at, std::size_t end, std::size_t sharedVertices, MeshFileCounts& counts) const
    {
        std::size_t pos = at + kChunkHeader;
        need(pos, 0, end);
        const void* feed = std::memchr(m_data + pos, '\n', end - pos); // the material's name
        if (!feed)
            throw Malformed();
        pos = std::size_t(static_cast<const unsigned char*>(feed) - m_data) + 1;
        need(pos, 6, end);
        const bool shared = m_data[pos] != 0;
        const std::uint64_t indices = u32(pos + 1);
        // Indices take 4 or 2 bytes by the flag after the count, so 300 of them need 1200 or 600.
        const std::uint64_t indexBytes = indices * (m_data[pos + 5] != 0 ? 4 : 2);
        pos += 6;
        if (indexBytes > end - pos)
            throw Malformed();
        pos += std::size_t(indexBytes);
        std::size_t vertices = sharedVertices;
        // A submesh with its own vertices must have their geometry chunk directly after the
        // indices. Shared vertex data was already added once by counts.
        if (!shared) {
            if (chunkId(pos, end) != Geometry)
                throw Malformed();
            vertices = geometry(pos, chunkEnd(pos, end), counts);
        }
        ++counts.subMeshes;
        counts.dataBytes += std::size_t(indexBytes);
        // Indices cannot reach more distinct vertices than there are indices, hence the min: 36
        // indices over 24 vertices add 60, over 100 vertices 72.
        counts.drawn += std::size_t(indices) + std::min(std::size_t(indices), vertices);
    }

    const unsigned char* m_data;
    std::size_t m_size;
};

} // namespace

MeshFileCounts countMeshFile(const QByteArray& bytes)
{
    try {
        return ChunkWalk(bytes).counts();
    } catch (const Malformed&) {
        return {};
    }
}
