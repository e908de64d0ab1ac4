// MD5 of several byte arrays at once: MD5 cannot be sped up within one message, each step
// waits for the one before, but eight messages can take the eight 32-bit lanes of one AVX2
// register, and the steps of two such registers can run side by side. Content named by its
// digest (embedded files) comes in batches of many files.
#include "foundation/Digest.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kLanes = 8;
constexpr int kGroups = 2;

constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// One lane's message as 64-byte blocks: those of the message itself, then one or two blocks of
// its tail, the padding and the length in bits.
struct LaneMessage
{
    const unsigned char* data = nullptr;
    std::size_t fullBlocks = 0;
    std::size_t blocks = 0;
    unsigned char tail[128] = {};

    void set(const QByteArray& bytes)
    {
        const auto size = static_cast<std::size_t>(bytes.size());
        data = reinterpret_cast<const unsigned char*>(bytes.constData());
        fullBlocks = size / 64;
        const std::size_t rest = size % 64;
        blocks = fullBlocks + (rest < 56 ? 1 : 2);
        std::memset(tail, 0, sizeof tail);
        std::memcpy(tail, data + fullBlocks * 64, rest);
        tail[rest] = 0x80;
        const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
        for (int i = 0; i < 8; ++i)
            tail[(blocks - fullBlocks) * 64 - 8 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(bits >> (8 * i));
    }

    // Block b, or zeros past the end (that lane's result is then already taken).
    const unsigned char* block(std::size_t b) const
    {
        static const unsigned char zeros[64] = {};
        if (b < fullBlocks)
            return data + b * 64;
        if (b < blocks)
            return tail + (b - fullBlocks) * 64;
        return zeros;
    }
};

__attribute__((target("avx2"))) inline __m256i rotateLeft(__m256i x, int s)
{
    return _mm256_or_si256(_mm256_slli_epi32(x, s), _mm256_srli_epi32(x, 32 - s));
}

// Words 0 to 7 from `offset` of each lane's block, turned so that out[j] holds word j of
// every lane.
__attribute__((target("avx2"))) inline void transpose(const unsigned char* const* bytes, int offset, __m256i* out)
{
    __m256i r[kLanes];
    for (int l = 0; l < kLanes; ++l)
        r[l] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes[l] + offset));
    __m256i t[kLanes], u[kLanes];
    for (int l = 0; l < kLanes; l += 2) {
        t[l] = _mm256_unpacklo_epi32(r[l], r[l + 1]);
        t[l + 1] = _mm256_unpackhi_epi32(r[l], r[l + 1]);
    }
    for (int l = 0; l < kLanes; l += 4) {
        u[l] = _mm256_unpacklo_epi64(t[l], t[l + 2]);
        u[l + 1] = _mm256_unpackhi_epi64(t[l], t[l + 2]);
        u[l + 2] = _mm256_unpacklo_epi64(t[l + 1], t[l + 3]);
        u[l + 3] = _mm256_unpackhi_epi64(t[l + 1], t[l + 3]);
    }
    for (int j = 0; j < 4; ++j) {
        out[j] = _mm256_permute2x128_si256(u[j], u[j + 4], 0x20);
        out[j + 4] = _mm256_permute2x128_si256(u[j], u[j + 4], 0x31);
    }
}

// Digests up to sixteen messages in two registers of eight lanes, whose steps interleave (each
// step of one waits for the one before); lanes without a message are left out.
__attribute__((target("avx2"))) void md5Lanes(const QByteArray* const* messages, int count, QByteArray* digests)
{
    LaneMessage lanes[kGroups * kLanes];
    std::size_t mostBlocks = 0;
    for (int l = 0; l < count; ++l) {
        lanes[l].set(*messages[l]);
        mostBlocks = std::max(mostBlocks, lanes[l].blocks);
    }
    __m256i a[kGroups], b[kGroups], c[kGroups], d[kGroups];
    for (int g = 0; g < kGroups; ++g) {
        a[g] = _mm256_set1_epi32(0x67452301);
        b[g] = _mm256_set1_epi32(static_cast<int>(0xefcdab89));
        c[g] = _mm256_set1_epi32(static_cast<int>(0x98badcfe));
        d[g] = _mm256_set1_epi32(0x10325476);
    }
    const __m256i ones = _mm256_set1_epi32(-1);
    for (std::size_t block = 0; block < mostBlocks; ++block) {
        // The block's sixteen words, word j of every lane of group g in m[g][j].
        __m256i m[kGroups][16];
        for (int g = 0; g < kGroups; ++g) {
            const unsigned char* bytes[kLanes];
            for (int l = 0; l < kLanes; ++l)
                bytes[l] = lanes[g * kLanes + l].block(block);
            transpose(bytes, 0, m[g]);
            transpose(bytes, 32, m[g] + 8);
        }
        __m256i a0[kGroups], b0[kGroups], c0[kGroups], d0[kGroups];
        for (int g = 0; g < kGroups; ++g) {
            a0[g] = a[g];
            b0[g] = b[g];
            c0[g] = c[g];
            d0[g] = d[g];
        }
        // Unrolled, so that every word index and shift is a constant.
#pragma GCC unroll 64
        for (int i = 0; i < 64; ++i) {
            const int round = i / 16;
            const int word = round == 0 ? i : round == 1 ? (5 * i + 1) % 16 : round == 2 ? (3 * i + 5) % 16 : (7 * i) % 16;
            const __m256i sine = _mm256_set1_epi32(static_cast<int>(kSine[i]));
#pragma GCC unroll 2
            for (int g = 0; g < kGroups; ++g) {
                __m256i f;
                if (round == 0)
                    f = _mm256_or_si256(_mm256_and_si256(b[g], c[g]), _mm256_andnot_si256(b[g], d[g]));
                else if (round == 1)
                    f = _mm256_or_si256(_mm256_and_si256(d[g], b[g]), _mm256_andnot_si256(d[g], c[g]));
                else if (round == 2)
                    f = _mm256_xor_si256(_mm256_xor_si256(b[g], c[g]), d[g]);
                else
                    f = _mm256_xor_si256(c[g], _mm256_or_si256(b[g], _mm256_xor_si256(d[g], ones)));
                f = _mm256_add_epi32(_mm256_add_epi32(f, a[g]), _mm256_add_epi32(sine, m[g][word]));
                a[g] = d[g];
                d[g] = c[g];
                c[g] = b[g];
                b[g] = _mm256_add_epi32(b[g], rotateLeft(f, kShift[round][i % 4]));
            }
        }
        for (int g = 0; g < kGroups; ++g) {
            a[g] = _mm256_add_epi32(a[g], a0[g]);
            b[g] = _mm256_add_epi32(b[g], b0[g]);
            c[g] = _mm256_add_epi32(c[g], c0[g]);
            d[g] = _mm256_add_epi32(d[g], d0[g]);
        }
        // A lane whose last block this was has its digest.
        for (int l = 0; l < count; ++l) {
            if (lanes[l].blocks != block + 1)
                continue;
            const int g = l / kLanes;
            alignas(32) std::uint32_t state[4][kLanes];
            _mm256_store_si256(reinterpret_cast<__m256i*>(state[0]), a[g]);
            _mm256_store_si256(reinterpret_cast<__m256i*>(state[1]), b[g]);
            _mm256_store_si256(reinterpret_cast<__m256i*>(state[2]), c[g]);
            _mm256_store_si256(reinterpret_cast<__m256i*>(state[3]), d[g]);
            digests[l].resize(16);
            for (int k = 0; k < 4; ++k)
                std::memcpy(digests[l].data() + 4 * k, &state[k][l % kLanes], 4);
        }
    }
}

} // namespace

std::vector<QByteArray> md5Each(const std::vector<const QByteArray*>& messages)
{
    std::vector<QByteArray> digests(messages.size());
    std::size_t done = 0;
    if (__builtin_cpu_supports("avx2")) {
        // A lone message gains nothing from the lanes.
        while (messages.size() - done >= 2) {
            const int count = static_cast<int>(std::min<std::size_t>(kGroups * kLanes, messages.size() - done));
            md5Lanes(messages.data() + done, count, digests.data() + done);
            done += static_cast<std::size_t>(count);
        }
    }
    for (; done < messages.size(); ++done)
        digests[done] = md5(*messages[done]);
    return digests;
}
