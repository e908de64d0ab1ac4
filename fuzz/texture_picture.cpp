// The texture picture check and the decoders behind it, through the thumbnail loader and the
// decode of the design's textures (at most 2048 pixels a side, made smaller as they decode):
// the bytes as a file of each ending they take. A picture that decodes must have declared a
// size within the texture limits.
#include "foundation/PictureSize.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzSupport.h"
#include "render/materials/ImageCodecGuard.h"
#include "render/materials/TextureImage.h"

#include <OgreException.h>
#include <OgreImage.h>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzProgram();
    startFuzzEngine(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const char* ending : {"png", "jpg", "tga", "bmp"}) {
        const QImage thumbnail = loadTextureImage(writeScratchFile(data, size, ending), QSize(64, 64));
        const bool mayBeTga = ending[0] == 't';
        if (!thumbnail.isNull() && !pictureSizeFault(data, size, mayBeTga, kTexturePictureLimits).empty())
            std::abort();
        auto stream = std::make_shared<Ogre::MemoryDataStream>(const_cast<std::uint8_t*>(data), size, false, true);
        Ogre::MemoryDataStreamPtr bytes;
        if (!texturePictureFault(stream, ending, &bytes).empty())
            continue;
        Ogre::Image texture;
        try {
            decodeTexturePicture(bytes, ending, texture);
        } catch (const Ogre::Exception&) {
            // Damaged data, refused.
        }
    }
    return 0;
}
