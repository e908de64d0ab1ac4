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

// Empty when the bytes may be decoded as a picture within the limits: a size is declared and
// lies within them. Otherwise why not, for the log.
std::string pictureSizeFault(const unsigned char* data, std::size_t size, bool mayBeTga, const PictureLimits& limits);
