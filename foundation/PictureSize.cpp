#include "foundation/PictureSize.h"

#include <algorithm>
#include <cstring>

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

std::optional<PictureSize> sized(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return PictureSize{width, height};
}

// The signature, then the IHDR chunk, which must come first: width and height, big-endian.
std::optional<PictureSize> pngSize(const unsigned char* data, std::size_t size)
{
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return sized(bigEndian(data + 16, 4), bigEndian(data + 20, 4));
}

bool isFrameHeader(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Segment by segment up to the first frame header, which holds height and width; none
// before the scan or the end of the picture means no size.
std::optional<PictureSize> jpegSize(const unsigned char* data, std::size_t size)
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
            return sized(bigEndian(data + at + 5, 2), bigEndian(data + at + 3, 2));
        }
        if (length < 2)
            return std::nullopt;
        at += length;
    }
    return std::nullopt;
}

// The file header (14 bytes), then the size of the information header and the size: 16-bit
// in the old 12-byte header, 32-bit in the others, the height negative for top-down rows.
std::optional<PictureSize> bmpSize(const unsigned char* data, std::size_t size)
{
    if (size < 22)
        return std::nullopt;
    const std::uint32_t header = littleEndian(data + 14, 4);
    if (header == 12)
        return sized(littleEndian(data + 18, 2), littleEndian(data + 20, 2));
    if ((header != 40 && header != 56 && header != 108 && header != 124) || size < 26)
        return std::nullopt;
    const auto height = static_cast<std::int32_t>(littleEndian(data + 22, 4));
    return sized(littleEndian(data + 18, 4), height < 0 ? -std::int64_t(height) : height);
}

// 18 bytes: a colour-map type of 0 or 1 and a known image type tell a TGA header from other
// pictures' bytes; width and height are 16-bit at 12 and 14.
std::optional<PictureSize> tgaSize(const unsigned char* data, std::size_t size)
{
    if (size < 18 || data[1] > 1)
        return std::nullopt;
    const unsigned char type = data[2];
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11)
        return std::nullopt;
    return sized(littleEndian(data + 12, 2), littleEndian(data + 14, 2));
}

} // namespace

std::optional<PictureSize> declaredPictureSize(const unsigned char* data, std::size_t size, bool mayBeTga)
{
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= sizeof png && std::memcmp(data, png, sizeof png) == 0)
        return pngSize(data, size);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return jpegSize(data, size);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return bmpSize(data, size);
    if (mayBeTga)
        return tgaSize(data, size);
    return std::nullopt;
}

std::string pictureSizeFault(const unsigned char* data, std::size_t size, bool mayBeTga, const PictureLimits& limits)
{
    const std::optional<PictureSize> picture = declaredPictureSize(data, size, mayBeTga);
    if (!picture)
        return "no PNG, JPEG, BMP or TGA header declaring a size";
    if (picture->width > limits.maxSide || picture->height > limits.maxSide
        || picture->width * picture->height > limits.maxPixels) {
        return "a picture of " + std::to_string(picture->width) + " x " + std::to_string(picture->height)
               + " pixels, above the limits (" + std::to_string(limits.maxSide) + " a side, "
               + std::to_string(limits.maxPixels) + " in all)";
    }
    return {};
}

std::int64_t maxPictureFileBytes(const PictureSize& size)
{
    // Sides a header may declare reach 2^32; no decoder takes a side of 2^24.
    const std::int64_t side = std::int64_t(1) << 24;
    return 2 * 8 * std::min(size.width, side) * std::min(size.height, side) + kPictureMetadataBytes;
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
