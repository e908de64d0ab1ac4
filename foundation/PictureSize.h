#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The width and height a picture file declares, read from its header without decoding a
// pixel: decoders allocate what the header says, so a few bytes can ask for gigabytes.
// PNG, JPEG and BMP are known by their signatures; TGA has none and is read only when the
// caller's file type says TGA. Nothing for any other content, a cut-off header or a side of 0.
struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};
std::optional<PictureSize> declaredPictureSize(const unsigned char* data, std::size_t size, bool mayBeTga);

// How large a picture may be, by what it is for.
struct PictureLimits {
    std::int64_t maxSide = 0;
    std::int64_t maxPixels = 0;
};

// Texture pictures: a side of at most 8192 pixels, as every GL 3 card can hold, and at most
// 4096 x 4096 pixels in all (64 MiB as RGBA, which the decoder, the engine and a thumbnail
// may each hold once).
constexpr PictureLimits kTexturePictureLimits{8192, 4096 * 4096};

// The most bytes a picture file of that size can need: its pixels at 8 bytes each (16-bit RGBA,
// the widest the decoders read) twice over, for an encoding that adds to them instead of saving,
// and kPictureMetadataBytes of colour profiles, comments and thumbnails. A reader stops there:
// what lies beyond is no part of the picture.
constexpr std::int64_t kPictureMetadataBytes = 4 << 20;
std::int64_t maxPictureFileBytes(const PictureSize& size);

// The size of the engine texture made from a picture of that size: halved, both sides at once,
// until each is at most kMaxTextureSide pixels (at least 1). A frame of the 3D view shows no
// more detail than that of one picture, and a texture of 2048 x 2048 with its mipmaps already
// takes 21 MiB.
constexpr std::int64_t kMaxTextureSide = 2048;
PictureSize textureSizeOf(const PictureSize& declared);

// Whether a picture of that size lies within the limits.
bool fitsPictureLimits(const PictureSize& size, const PictureLimits& limits);

// Empty when the bytes may be decoded as a picture within the limits: a size is declared, lies
// within them, and the file is as long as the picture its header describes needs at least
// (uncompressed pixels whole; compressed ones as few bytes as their coding can make of them),
// as a decoder would otherwise make the whole picture of what is not there. Otherwise why not,
// for the log. `head` holds the first `headBytes` bytes of a file of `fileBytes`.
std::string pictureSizeFault(const unsigned char* head, std::size_t headBytes, std::int64_t fileBytes, bool mayBeTga,
                             const PictureLimits& limits);
// The same for a whole file in `data`.
std::string pictureSizeFault(const unsigned char* data, std::size_t size, bool mayBeTga, const PictureLimits& limits);
