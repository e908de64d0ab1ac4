/*
 * Computes the Adler-32 checksum with 16-byte SSSE3 vectors on x86-64 processors that have them,
 * and with zlib's own code elsewhere. The checksum packs two running sums, s1 in the low 16 bits
 * and s2 in the high 16, both taken modulo kBase. The vector path consumes whole 32-byte blocks
 * and hands the remaining 0 to 31 bytes to zlib, together with the sums so far.
 */
#include "exchange/fbx/Adler32.h"

#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace fbx {

namespace {

constexpr std::uint32_t kBase = 65521;
// The most bytes after which the sums still fit 32 bits before the modulo.
constexpr std::size_t kMaxRun = 5552;

#if defined(__x86_64__)
// 32 bytes a step: s1 gains the byte sum, s2 gains 32 x s1 before the step plus the bytes
// weighted 32 down to 1.
__attribute__((target("ssse3"))) std::uint32_t adler32Ssse3(std::uint32_t adler, const unsigned char* data,
                                                            std::size_t size)
{
    std::uint32_t s1 = adler & 0xffff;
    std::uint32_t s2 = adler >> 16;
    const __m128i weightsHigh = _mm_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17);
    const __m128i weightsLow = _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi16(1);
    std::size_t blocks = size / 32;
    size -= blocks * 32;
    while (blocks) {
        std::size_t run = blocks < kMaxRun / 32 ? blocks : kMaxRun / 32;
        blocks -= run;
        // Each block of the run adds 32 times the incoming s1 to s2, so s1 * run goes in at once
        // and vs1 can start from zero. The shift by 5 after the loop supplies the factor 32.
        __m128i previousS1 = _mm_set_epi32(0, 0, 0, static_cast<int>(s1 * run));
        __m128i vs1 = _mm_setzero_si128();
        __m128i vs2 = _mm_set_epi32(0, 0, 0, static_cast<int>(s2));
        do {
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16));
            // Must come before vs1 takes in this block, because s2 gains s1 as it stood before the
            // block.
            previousS1 = _mm_add_epi32(previousS1, vs1);
            vs1 = _mm_add_epi32(vs1, _mm_sad_epu8(high, zero));
            // The largest pair of products, 255 * 32 + 255 * 31 = 16065, fits a signed 16-bit
            // lane, so maddubs does not saturate.
            vs2 = _mm_add_epi32(vs2, _mm_madd_epi16(_mm_maddubs_epi16(high, weightsHigh), ones));
            vs1 = _mm_add_epi32(vs1, _mm_sad_epu8(low, zero));
            vs2 = _mm_add_epi32(vs2, _mm_madd_epi16(_mm_maddubs_epi16(low, weightsLow), ones));
            data += 32;
        } while (--run);
        vs2 = _mm_add_epi32(vs2, _mm_slli_epi32(previousS1, 5));
        vs1 = _mm_add_epi32(vs1, _mm_shuffle_epi32(vs1, _MM_SHUFFLE(2, 3, 0, 1)));
        vs1 = _mm_add_epi32(vs1, _mm_shuffle_epi32(vs1, _MM_SHUFFLE(1, 0, 3, 2)));
        s1 += static_cast<std::uint32_t>(_mm_cvtsi128_si32(vs1));
        vs2 = _mm_add_epi32(vs2, _mm_shuffle_epi32(vs2, _MM_SHUFFLE(2, 3, 0, 1)));
        vs2 = _mm_add_epi32(vs2, _mm_shuffle_epi32(vs2, _MM_SHUFFLE(1, 0, 3, 2)));
        s2 = static_cast<std::uint32_t>(_mm_cvtsi128_si32(vs2));
        s1 %= kBase;
        s2 %= kBase;
    }
    return static_cast<std::uint32_t>(::adler32((s2 << 16) | s1, data, static_cast<uInt>(size)));
}
#endif

} // namespace

std::uint32_t adler32(std::uint32_t adler, const unsigned char* data, std::size_t size)
{
#if defined(__x86_64__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3)
        return adler32Ssse3(adler, data, size);
#endif
    // The _z variant takes a size_t length, so a size beyond 32 bits is not cut.
    return static_cast<std::uint32_t>(::adler32_z(adler, data, size));
}

} // namespace fbx
