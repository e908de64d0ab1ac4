// The texture picture check and the decoders behind it, through the thumbnail loader: the
// bytes as a file of each ending it takes. A picture that decodes must have declared a size
// within the texture limits.
#include "foundation/PictureSize.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzSupport.h"
#include "render/materials/TextureImage.h"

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
    }
    return 0;
}
