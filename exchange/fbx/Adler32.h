#pragma once

#include <cstddef>
#include <cstdint>

namespace fbx {

// The Adler-32 checksum that ends every zlib stream, continuing from `adler` (1 to start).
// Vectorised where the processor allows: the arrays of a large model pass through it once
// each, and zlib's own loop is a large share of reading them.
std::uint32_t adler32(std::uint32_t adler, const unsigned char* data, std::size_t size);

} // namespace fbx
