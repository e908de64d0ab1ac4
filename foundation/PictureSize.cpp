#include "foundation/PictureSize.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

std::uint32_t bigEndian(const unsigned char* p, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | p[i];
    return value;
}

std::uint32_t littleEndian(const unsigned char* p, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

// A side no decoder takes (2^24): what lies beyond it is counted as that, which keeps the
// products of sides below 2^63.
constexpr std::int64_t kCountedSide = std::int64_t(1) << 24;

std::int64_t pixelsOf(const PictureSize& size)
{
    return std::min(size.width, kCountedSide) * std::min(size.height, kCountedSide);
}

// What a header tells: the size, and the fewest bytes a file holding the picture it describes
// can have, counted only from what the format requires, so that no whole picture falls short.
struct Header {
    PictureSize size;
    std::int64_t leastBytes = 0;
};

std::optional<Header> sized(std::int64_t width, std::int64_t height, std::int64_t leastBytes)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return Header{{width, height}, leastBytes};
}

// Bits a pixel takes, by colour type: grey, -, RGB, palette index, grey and alpha, -, RGBA.
int pngBitsPerPixel(const unsigned char* data, std::size_t size)
{
    static const int channels[] = {1, 1, 3, 1, 2, 1, 4};
    if (size < 26)
        return 1;
    const int type = data[25] < std::size(channels) ? data[25] : 0;
    return std::max(1, data[24] * channels[type]);
}

// The signature, then the IHDR chunk, which must come first: width and height, big-endian.
// Its pixels are deflated, which makes at most 1032 bytes of one (a match of 258 bytes in two
// bits), into the data of chunks of 12 bytes' framing each.
std::optional<Header> pngHeader(const unsigned char* data, std::size_t size)
{
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const std::int64_t width = bigEndian(data + 16, 4);
    const std::int64_t height = bigEndian(data + 20, 4);
    const std::int64_t pixelBytes = pixelsOf({width, height}) * pngBitsPerPixel(data, size) / 8;
    constexpr std::int64_t kSignatureAndHeader = 8 + 25;
    constexpr std::int64_t kDataChunkFraming = 12;
    return sized(width, height, kSignatureAndHeader + kDataChunkFraming + pixelBytes / 1032);
}

bool isFrameHeader(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The bytes a sequential Huffman-coded scan needs at least: every 8 x 8 block of every
// component holds a DC code and an AC code (the end of its block) of a bit each at least.
// `components` points at the frame header's component list: an identifier, the horizontal and
// vertical sampling factors in one byte, a table. Progressive and arithmetic-coded frames can
// say a blank picture in a few bytes: nothing is counted for them.
std::int64_t leastScanBytes(unsigned char marker, const PictureSize& size, const unsigned char* components, int count)
{
    if (marker != 0xC0 && marker != 0xC1)
        return 0;
    int maxH = 1;
    int maxV = 1;
    for (int i = 0; i < count; ++i) {
        maxH = std::max(maxH, components[3 * i + 1] >> 4);
        maxV = std::max(maxV, components[3 * i + 1] & 0x0F);
    }
    const auto blocks = [](std::int64_t side, int factor, int maxFactor) {
        return ((std::min(side, kCountedSide) * factor + maxFactor - 1) / maxFactor + 7) / 8;
    };
    std::int64_t bits = 0;
    for (int i = 0; i < count; ++i) {
        const int h = components[3 * i + 1] >> 4;
        const int v = components[3 * i + 1] & 0x0F;
        bits += 2 * blocks(size.width, h, maxH) * blocks(size.height, v, maxV);
    }
    return bits / 8;
}

// Segment by segment up to the first frame header, which holds height and width; none
// before the scan or the end of the picture means no size.
std::optional<Header> jpegHeader(const unsigned char* data, std::size_t size)
{
    std::size_t at = 2;
    while (at < size) {
        if (data[at] != 0xFF)
            return std::nullopt;
        while (at < size && data[at] == 0xFF)
            ++at;
        if (at >= size)
            return std::nullopt;
        const unsigned char marker = data[at++];
        if (marker == 0xD9 || marker == 0xDA)
            return std::nullopt;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length follows
        if (size - at < 2)
            return std::nullopt;
        const std::uint32_t length = bigEndian(data + at, 2);
        if (isFrameHeader(marker)) {
            if (length < 7 || size - at < 7)
                return std::nullopt;
            const PictureSize declared{bigEndian(data + at + 5, 2), bigEndian(data + at + 3, 2)};
            // The components, when the bytes given hold them all.
            const int count = size - at >= 8 ? data[at + 7] : 0;
            const bool whole = length >= 8 + 3u * count && size - at >= 8 + 3u * count;
            const std::int64_t scan = whole ? leastScanBytes(marker, declared, data + at + 8, count) : 0;
            return sized(declared.width, declared.height, std::int64_t(at) + length + scan);
        }
        if (length < 2)
            return std::nullopt;
        at += length;
    }
    return std::nullopt;
}

// The file header (14 bytes), then the size of the information header and the size: 16-bit
// in the old 12-byte header, 32-bit in the others, the height negative for top-down rows.
// Pixels follow the headers; uncompressed ones (compression 0, or 3 and 6: bit fields) in rows
// padded to 4 bytes. Run-length pixels may end the picture at once.
std::optional<Header> bmpHeader(const unsigned char* data, std::size_t size)
{
    if (size < 22)
        return std::nullopt;
    const std::uint32_t header = littleEndian(data + 14, 4);
    const std::int64_t headers = 14 + std::int64_t(header);
    const auto withRows = [&](std::int64_t width, std::int64_t height, std::uint32_t bitsPerPixel) {
        const std::int64_t rowBytes = (std::min(width, kCountedSide) * bitsPerPixel + 31) / 32 * 4;
        return sized(width, height, headers + rowBytes * std::min(height, kCountedSide));
    };
    if (header == 12) {
        const std::uint32_t bitsPerPixel = size >= 26 ? littleEndian(data + 24, 2) : 0;
        return withRows(littleEndian(data + 18, 2), littleEndian(data + 20, 2), bitsPerPixel);
    }
    if ((header != 40 && header != 56 && header != 108 && header != 124) || size < 26)
        return std::nullopt;
    const std::int64_t width = littleEndian(data + 18, 4);
    const auto signedHeight = static_cast<std::int32_t>(littleEndian(data + 22, 4));
    const std::int64_t height = signedHeight < 0 ? -std::int64_t(signedHeight) : signedHeight;
    if (size < 34)
        return sized(width, height, headers);
    const std::uint32_t compression = littleEndian(data + 30, 4);
    if (compression != 0 && compression != 3 && compression != 6)
        return sized(width, height, headers);
    return withRows(width, height, littleEndian(data + 28, 2));
}

// 18 bytes: a colour-map type of 0 or 1 and a known image type tell a TGA header from other
// pictures' bytes; width and height are 16-bit at 12 and 14. The identification text and the
// colour map follow the header, then the pixels: whole ones (types 1 to 3), or in run-length
// packets (9 to 11) of a byte and at least one pixel for at most 128 pixels.
std::optional<Header> tgaHeader(const unsigned char* data, std::size_t size)
{
    if (size < 18 || data[1] > 1)
        return std::nullopt;
    const unsigned char type = data[2];
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11)
        return std::nullopt;
    const std::int64_t width = littleEndian(data + 12, 2);
    const std::int64_t height = littleEndian(data + 14, 2);
    const std::int64_t colourMap = data[1] == 1 ? littleEndian(data + 5, 2) * data[7] / 8 : 0;
    const std::int64_t pixels = width * height;
    const std::int64_t pixelBytes = data[16] / 8;
    const std::int64_t coded = type < 9 ? pixels * pixelBytes : (pixels + 127) / 128 * (1 + pixelBytes);
    return sized(width, height, 18 + data[0] + colourMap + coded);
}

std::optional<Header> declaredHeader(const unsigned char* data, std::size_t size, bool mayBeTga)
{
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= sizeof png && std::memcmp(data, png, sizeof png) == 0)
        return pngHeader(data, size);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return jpegHeader(data, size);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return bmpHeader(data, size);
    if (mayBeTga)
        return tgaHeader(data, size);
    return std::nullopt;
}

} // namespace

std::optional<PictureSize> declaredPictureSize(const unsigned char* data, std::size_t size, bool mayBeTga)
{
    const std::optional<Header> header = declaredHeader(data, size, mayBeTga);
    if (!header)
        return std::nullopt;
    return header->size;
}

bool fitsPictureLimits(const PictureSize& size, const PictureLimits& limits)
{
    return size.width <= limits.maxSide && size.height <= limits.maxSide && size.width * size.height <= limits.maxPixels;
}

std::string pictureSizeFault(const unsigned char* head, std::size_t headBytes, std::int64_t fileBytes, bool mayBeTga,
                             const PictureLimits& limits)
{
    const std::optional<Header> header = declaredHeader(head, headBytes, mayBeTga);
    if (!header)
        return "no PNG, JPEG, BMP or TGA header declaring a size";
    const PictureSize& picture = header->size;
    if (!fitsPictureLimits(picture, limits)) {
        return "a picture of " + std::to_string(picture.width) + " x " + std::to_string(picture.height)
               + " pixels, above the limits (" + std::to_string(limits.maxSide) + " a side, "
               + std::to_string(limits.maxPixels) + " in all)";
    }
    if (fileBytes < header->leastBytes) {
        return "a picture of " + std::to_string(picture.width) + " x " + std::to_string(picture.height)
               + " pixels in " + std::to_string(fileBytes) + " bytes, fewer than its header says it holds ("
               + std::to_string(header->leastBytes) + ")";
    }
    return {};
}

std::string pictureSizeFault(const unsigned char* data, std::size_t size, bool mayBeTga, const PictureLimits& limits)
{
    return pictureSizeFault(data, size, std::int64_t(size), mayBeTga, limits);
}

std::int64_t maxPictureFileBytes(const PictureSize& size)
{
    return 2 * 8 * pixelsOf(size) + kPictureMetadataBytes;
}

PictureSize textureSizeOf(const PictureSize& declared)
{
    PictureSize made = declared;
    while (made.width > kMaxTextureSide || made.height > kMaxTextureSide) {
        made.width = std::max<std::int64_t>(1, made.width / 2);
        made.height = std::max<std::int64_t>(1, made.height / 2);
    }
    return made;
}
