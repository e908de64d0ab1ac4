#include "exchange/fbx/Adler32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

// The vectorised checksum must equal zlib's for every length (whole 32-byte steps, runs
// past the modulo interval, tails) and for bytes that make the sums largest.
TEST(Adler32Test, EqualsZlibForEveryLengthAndContent)
{
    std::mt19937 random(28);
    std::vector<unsigned char> noise(40000);
    for (unsigned char& byte : noise)
        byte = static_cast<unsigned char>(random());
    const std::vector<unsigned char> full(40000, 0xff);
    const std::vector<unsigned char>* inputs[] = {&noise, &full};
    for (const std::vector<unsigned char>* bytes : inputs) {
        for (std::size_t size : {0, 1, 31, 32, 33, 5551, 5552, 5553, 11104, 11137, 40000}) {
            const std::uint32_t expected = static_cast<std::uint32_t>(::adler32(1, bytes->data(), static_cast<uInt>(size)));
            EXPECT_EQ(fbx::adler32(1, bytes->data(), size), expected) << size;
        }
    }
    const std::uint32_t start = static_cast<std::uint32_t>(::adler32(1, noise.data(), 1000));
    EXPECT_EQ(fbx::adler32(start, noise.data() + 1000, 9000),
              static_cast<std::uint32_t>(::adler32(1, noise.data(), 10000)));
}
