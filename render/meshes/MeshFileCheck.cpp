/*
 * Walks the bytes of a mesh file from front to back and reports the first thing in them that is
 * not accepted. MeshReader moves one cursor, m_pos, and each read is given the end of the chunk it
 * belongs to, so that no read leaves its chunk. A broken rule throws Refused, which unwinds from
 * any depth to meshFileFault() and becomes the text it returns. Vertex counts travel from
 * readGeometry() to readSubMesh(), which holds the indices against them; shared geometry must
 * therefore come before the sub-meshes.
 */
#include "render/meshes/MeshFileCheck.h"

#include "document/home/MeshChunks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

using namespace meshChunks;

const char kVersion[] = "[MeshSerializer_v1.100]";
constexpr std::uint16_t kTriangleList = 4;
constexpr std::uint16_t kPositionSemantic = 1;
constexpr std::uint16_t kFloat3 = 2;
// The engine counts sub-meshes in 16 bits; GL draws from at most 16 vertex attributes, and
// the engine's fixed texture-coordinate sets number 8.
constexpr std::size_t kMaxSubMeshes = 65535;
constexpr std::size_t kMaxVertexElements = 16;
constexpr std::uint16_t kMaxSemanticIndex = 8;

// A type of its own, so that meshFileFault() turns only refusals into text; other exceptions, such
// as a failed allocation, pass through to the caller.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void refuse(const std::string& why, std::size_t at)
{
    throw Refused(why + " (byte " + std::to_string(at) + ")");
}

std::string hex(std::uint16_t id)
{
    static const char digits[] = "0123456789abcdef";
    std::string text = "0x";
    // Shifts of 12, 8, 4 and 0 always write four digits: 10 becomes 0x000a.
    for (int shift = 12; shift >= 0; shift -= 4)
        text += digits[(id >> shift) & 0xF];
    return text;
}

// Bytes of a vertex element type: the four float vectors and the byte colour; 0 for the rest.
std::size_t elementSize(std::uint16_t type)
{
    switch (type) {
    case 0: return 4;
    case 1: return 8;
    case 2: return 12;
    case 3: return 16;
    case 30: return 4;
    default: return 0;
    }
}

// Position, normal, diffuse, specular, texture coordinates, binormal, tangent: not the
// blend weights and indices of skinning.
bool acceptedSemantic(std::uint16_t semantic)
{
    return semantic == kPositionSemantic || (semantic >= 4 && semantic <= 9);
}

// Borrows the bytes without copying them, so the array must outlive the reader. It serves for one
// read(), as the cursor is not set back.
class MeshReader
{
public:
    explicit MeshReader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const unsigned char*>(bytes.constData())), m_size(static_cast<std::size_t>(bytes.size()))
    {
    }

    void read()
    {
        // The file header is a bare id followed at once by the version line. It carries no length,
        // so chunk() cannot read it.
        if (u16(m_size) != Header)
            refuse("no mesh file header", 0);
        if (line(m_size) != kVersion)
            refuse(std::string("not a mesh of the format ") + kVersion, 2);
        const Chunk mesh = chunk(m_size);
        // The mesh chunk must reach the last byte, which refuses anything appended after it.
        if (mesh.id != Mesh || mesh.end != m_size)
            refuse("the file is not one mesh chunk", mesh.start);
        readMesh(mesh);
    }

private:
    struct Chunk {
        std::uint16_t id;
        std::size_t start;
        std::size_t end;
    };

    // Where a declared vertex source's elements lie within its vertex.
    struct SourceLayout {
        // The sum of the element sizes, the furthest byte an element reaches, and where the
        // position lies, with -1 for a source that holds none.
        std::size_t bytes = 0;
        std::size_t extent = 0;
        long positionOffset = -1;
    };

    void need(std::size_t count, std::size_t end) const
    {
        // Subtracting, rather than adding count to m_pos, keeps a large count from wrapping round.
        // It relies on m_pos never lying past end, which holds because each chunk is fitted into
        // its parent before it is entered.
        if (count > end - m_pos)
            refuse("data runs past its chunk", m_pos);
    }

    std::uint32_t little(std::size_t count, std::size_t end)
    {
        need(count, end);
        std::uint32_t value = 0;
        // The lowest byte comes first whatever the machine's own order: 0x34 0x12 gives 0x1234.
        // The count may be at most 4, the width of the result.
        for (std::size_t i = 0; i < count; ++i)
            value |= static_cast<std::uint32_t>(m_data[m_pos + i]) << (8 * i);
        m_pos += count;
        return value;
    }

    std::uint16_t u16(std::size_t end) { return static_cast<std::uint16_t>(little(2, end)); }
    std::uint32_t u32(std::size_t end) { return little(4, end); }

    float f32(std::size_t end)
    {
        const std::uint32_t bits = u32(end);
        float value;
        // Copies the bit pattern; a cast of the pointer would break the aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // The engine reads a bool as one byte: anything but 0 and 1 is no bool.
    bool flag(std::size_t end)
    {
        const std::size_t at = m_pos;
        const std::uint32_t value = little(1, end);
        if (value > 1)
            refuse("a flag that is neither 0 nor 1", at);
        return value == 1;
    }

    // A text ended by a line feed, which must lie within the chunk. The engine looks for the
    // line feed as in a C string, 127 bytes at a time: a zero byte before it hides it, and the
    // engine reads on past the text into whatever follows.
    std::string line(std::size_t end)
    {
        const unsigned char* from = m_data + m_pos;
        // The search covers only the rest of the chunk, so a line feed in the next chunk does not
        // count.
        const void* feed = std::memchr(from, '\n', end - m_pos);
        if (!feed)
            refuse("a text without its end", m_pos);
        const std::size_t length = static_cast<std::size_t>(static_cast<const unsigned char*>(feed) - from);
        if (std::memchr(from, '\0', length))
            refuse("a text holding a zero byte", m_pos);
        m_pos += length + 1;
        return std::string(reinterpret_cast<const char*>(from), length);
    }

    // A chunk header; the chunk must fit in its parent, which ends at `end`.
    Chunk chunk(std::size_t end)
    {
        const std::size_t start = m_pos;
        const std::uint16_t id = u16(end);
        const std::uint32_t length = u32(end);
        // The length includes the 6 bytes of the header itself, 2 for the id and 4 for the length,
        // so 6 means an empty chunk. A smaller one would end before the cursor and break the
        // subtraction in need().
        if (length < 6 || length > end - start)
            refuse("chunk " + hex(id) + " is longer than its parent or shorter than its header", start);
        return Chunk{id, start, start + length};
    }

    // The engine reads a chunk by its content: what it read must be exactly the chunk.
    void expectEnd(const Chunk& chunk) const
    {
        if (m_pos != chunk.end)
            refuse("chunk " + hex(chunk.id) + " holds other than its length says", chunk.start);
    }

    void readMesh(const Chunk& mesh)
    {
        if (flag(mesh.end))
            refuse("a skeletal mesh", mesh.start);
        bool bounds = false;
        bool names = false;
        while (m_pos < mesh.end) {
            const Chunk child = chunk(mesh.end);
            switch (child.id) {
            case Geometry:
                // A shared vertex count above zero also serves as the mark that shared geometry
                // was seen, since readGeometry() refuses a count of zero.
                if (m_sharedVertices || m_subMeshes > 0)
                    refuse("shared geometry twice or after the sub-meshes", child.start);
                m_sharedVertices = readGeometry(child);
                break;
            case SubMesh:
                if (++m_subMeshes > kMaxSubMeshes)
                    refuse("too many sub-meshes", child.start);
                readSubMesh(child);
                break;
            case Bounds:
                if (bounds)
                    refuse("bounds twice", child.start);
                readBounds(child);
                bounds = true;
                break;
            case SubMeshNameTable:
                if (names)
                    refuse("sub-mesh names twice", child.start);
                readNameTable(child);
                names = true;
                break;
            default:
                refuse("chunk " + hex(child.id) + " is not taken", child.start);
            }
            // Each reader above must leave the cursor exactly at the end of its chunk, where the
            // next header begins.
            expectEnd(child);
        }
        if (m_subMeshes == 0)
            refuse("a mesh without sub-meshes", mesh.start);
        if (!bounds)
            refuse("a mesh without bounds", mesh.start);
        // Checked only here because the name table may come before the sub-meshes. A name for
        // index 2 needs at least 3 of them.
        if (m_namedSubMeshes > m_subMeshes)
            refuse("a sub-mesh name for a sub-mesh the mesh lacks", mesh.start);
    }

    // The vertex count of a geometry chunk: its declaration, then one buffer per source.
    std::size_t readGeometry(const Chunk& geometry)
    {
        const std::uint32_t vertexCount = u32(geometry.end);
        if (vertexCount == 0)
            refuse("a geometry without vertices", geometry.start);
        const Chunk declaration = chunk(geometry.end);
        if (declaration.id != VertexDeclaration)
            refuse("a geometry that does not begin with its vertex declaration", declaration.start);
        std::map<std::uint16_t, SourceLayout> sources;
        std::set<std::pair<std::uint16_t, std::uint16_t>> meanings;
        std::size_t elements = 0;
        while (m_pos < declaration.end) {
            const Chunk element = chunk(declaration.end);
            if (element.id != VertexElement || ++elements > kMaxVertexElements)
                refuse("a vertex declaration holding other than up to 16 elements", element.start);
            const std::uint16_t source = u16(element.end);
            const std::uint16_t type = u16(element.end);
            const std::uint16_t semantic = u16(element.end);
            const std::uint16_t offset = u16(element.end);
            const std::uint16_t index = u16(element.end);
            expectEnd(element);
            const std::size_t size = elementSize(type);
            if (size == 0 || !acceptedSemantic(semantic) || index >= kMaxSemanticIndex)
                refuse("a vertex element of a type or meaning not taken", element.start);
            // The semantic and its index count together: texture coordinates 0 and 1 may stand
            // side by side, two sets numbered 0 may not.
            if (!meanings.insert({semantic, index}).second)
                refuse("two vertex elements of one meaning", element.start);
            SourceLayout& layout = sources[source];
            if (semantic == kPositionSemantic) {
                if (type != kFloat3 || index != 0)
                    refuse("positions that are not three floats", element.start);
                layout.positionOffset = offset;
            }
            // Position (12 bytes at 0), normal (12 at 12) and a pair of texture coordinates (8 at
            // 24) give 32 bytes and an extent of 32. With the pair at 28 the extent would be 36,
            // past the 32 bytes that the vertex size must equal.
            layout.bytes += size;
            layout.extent = std::max(layout.extent, std::size_t(offset) + size);
        }
        if (!meanings.count({kPositionSemantic, 0}))
            refuse("a geometry without positions", geometry.start);
        std::set<std::uint16_t> bound;
        while (m_pos < geometry.end) {
            const Chunk buffer = chunk(geometry.end);
            if (buffer.id != VertexBuffer)
                refuse("chunk " + hex(buffer.id) + " in a geometry", buffer.start);
            const std::uint16_t source = u16(buffer.end);
            const std::uint16_t vertexSize = u16(buffer.end);
            const Chunk data = chunk(buffer.end);
            if (data.id != VertexBufferData || data.end != buffer.end)
                refuse("a vertex buffer without its data", buffer.start);
            const auto layout = sources.find(source);
            // The order of the two tests matters: only a declared source is entered in bound, on
            // which the comparison of sizes at the end relies.
            if (layout == sources.end() || !bound.insert(source).second)
                refuse("a vertex buffer for no declared source, or twice for one", buffer.start);
            if (vertexSize != layout->second.bytes || layout->second.extent > vertexSize)
                refuse("a vertex size that disagrees with its elements", buffer.start);
            // The product needs 64 bits: 268435456 vertices of 32 bytes would come to 0 in 32 bits
            // and match an empty buffer.
            if (std::uint64_t(vertexCount) * vertexSize != data.end - m_pos)
                refuse("vertex data that is not the vertex count times the vertex size", data.start);
            if (layout->second.positionOffset >= 0)
                checkPositions(vertexCount, vertexSize, static_cast<std::size_t>(layout->second.positionOffset));
            // Steps over the whole data; of its contents only positions are looked at, so other
            // elements may hold any bits.
            m_pos = data.end;
        }
        // Each bound source is declared and counted once, so equal sizes mean that no declared
        // source lacks its buffer.
        if (bound.size() != sources.size())
            refuse("a declared vertex source without its buffer", geometry.start);
        return vertexCount;
    }

    // Expects the cursor at the first vertex and puts it back there. The caller has already made
    // sure that the data holds count vertices and that the position lies within each.
    void checkPositions(std::size_t count, std::size_t vertexSize, std::size_t offset)
    {
        const std::size_t start = m_pos;
        const std::size_t end = start + count * vertexSize;
        for (std::size_t v = 0; v < count; ++v) {
            m_pos = start + v * vertexSize + offset;
            for (int axis = 0; axis < 3; ++axis) {
                // f32() has already moved past the number, so the message steps back 4 bytes to
                // name where it began.
                if (!std::isfinite(f32(end)))
                    refuse("a vertex position that is not a finite number", m_pos - 4);
            }
        }
        m_pos = start;
    }

    void readSubMesh(const Chunk& subMesh)
    {
        line(subMesh.end); // the material, which the program replaces with its own
        const bool shared = flag(subMesh.end);
        const std::uint32_t indexCount = u32(subMesh.end);
        const bool wide = flag(subMesh.end);
        if (indexCount == 0 || indexCount % 3 != 0)
            refuse("sub-mesh indices that do not make whole triangles", subMesh.start);
        const std::size_t indexSize = wide ? 4 : 2;
        // Refuses an excessive count before the loop below begins to read.
        if (std::uint64_t(indexCount) * indexSize > subMesh.end - m_pos)
            refuse("sub-mesh indices running past their chunk", subMesh.start);
        // The indices stand before the sub-mesh's own geometry, when its vertex count is not yet
        // known. Keeping the largest is enough to judge them all later: with 24 vertices, 23
        // passes and 24 is refused.
        std::uint32_t largest = 0;
        for (std::uint32_t i = 0; i < indexCount; ++i)
            largest = std::max(largest, little(indexSize, subMesh.end));
        std::size_t vertexCount = m_sharedVertices;
        if (shared && vertexCount == 0)
            refuse("a sub-mesh on shared vertices the mesh lacks", subMesh.start);
        if (!shared) {
            const Chunk geometry = chunk(subMesh.end);
            if (geometry.id != Geometry)
                refuse("a sub-mesh without its own geometry", geometry.start);
            vertexCount = readGeometry(geometry);
            expectEnd(geometry);
        }
        if (largest >= vertexCount)
            refuse("a sub-mesh index that names no vertex", subMesh.start);
        bool operation = false;
        // The operation chunk may be absent, but a second one is refused like any foreign chunk.
        while (m_pos < subMesh.end) {
            const Chunk child = chunk(subMesh.end);
            if (child.id != SubMeshOperation || operation)
                refuse("chunk " + hex(child.id) + " in a sub-mesh", child.start);
            if (u16(child.end) != kTriangleList)
                refuse("a sub-mesh that is not a triangle list", child.start);
            expectEnd(child);
            operation = true;
        }
    }

    void readBounds(const Chunk& bounds)
    {
        // The minimum corner in 0 to 2, the maximum in 3 to 5, the radius in 6.
        float values[7];
        for (float& value : values)
            value = f32(bounds.end);
        // Must come before the comparisons below: a NaN compares false with everything and would
        // slip through them.
        for (float value : values) {
            if (!std::isfinite(value))
                refuse("bounds that are not finite", bounds.start);
        }
        for (int axis = 0; axis < 3; ++axis) {
            if (values[axis] > values[axis + 3])
                refuse("bounds whose minimum lies above their maximum", bounds.start);
        }
        if (values[6] < 0)
            refuse("a negative bounding radius", bounds.start);
    }

    void readNameTable(const Chunk& table)
    {
        while (m_pos < table.end) {
            const Chunk name = chunk(table.end);
            if (name.id != SubMeshName)
                refuse("chunk " + hex(name.id) + " in the sub-mesh names", name.start);
            // Widened before the addition, so that index 65535 gives 65536 instead of wrapping to
            // 0. Taking the maximum lets the names come in any order.
            m_namedSubMeshes = std::max<std::size_t>(m_namedSubMeshes, std::size_t(u16(name.end)) + 1);
            line(name.end);
            expectEnd(name);
        }
    }

    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    // Zero while no shared geometry has been read.
    std::size_t m_sharedVertices = 0;
    std::size_t m_subMeshes = 0;
    // One more than the highest sub-mesh index the name table names.
    std::size_t m_namedSubMeshes = 0;
};

} // namespace

// An empty text means that the file was accepted. Empty input is refused at byte 0, as there is no
// header to read.
std::string meshFileFault(const QByteArray& bytes)
{
    try {
        MeshReader(bytes).read();
        return {};
    } catch (const Refused& refused) {
        return refused.what();
    }
}
