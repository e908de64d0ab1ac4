#pragma once

#include <cstddef>
#include <cstdint>

// The chunks of the engine's binary mesh file that our readers walk, by their ids; each chunk
// starts with its 16-bit id and 32-bit length.
namespace meshChunks {

enum Id : std::uint16_t {
    Header = 0x1000,
    Mesh = 0x3000,
    SubMesh = 0x4000,
    SubMeshOperation = 0x4010,
    Geometry = 0x5000,
    VertexDeclaration = 0x5100,
    VertexElement = 0x5110,
    VertexBuffer = 0x5200,
    VertexBufferData = 0x5210,
    Bounds = 0x9000,
    SubMeshNameTable = 0xA000,
    SubMeshName = 0xA100,
};
constexpr std::size_t kChunkHeader = 6;

} // namespace meshChunks
