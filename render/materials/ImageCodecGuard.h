#pragma once

#include <OgreDataStream.h>

#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class Codec;
}

// The engine's image codecs decode whatever size a picture's header declares, and every
// picture the engine reads (a material's texture, a model's, a thumbnail's) goes through
// one of them. While a guard lives, each registered image codec is replaced by one that
// first reads the declared size (foundation/PictureSize.h) and refuses, with an engine
// exception and a log line, a picture without one or above the texture limits. PNG, JPEG
// and BMP pictures are then decoded by Qt's readers, which report damaged data instead of
// stopping the program as the engine's decoder may, into 8-bit RGBA; TGA pictures by the
// engine's codec. The guard puts the engine's codecs back when it ends.
//
// Make it once the codec plug-ins are loaded (the engine root loads them), end it before the
// root ends.
class ImageCodecGuard
{
public:
    ImageCodecGuard();
    ~ImageCodecGuard();
    ImageCodecGuard(const ImageCodecGuard&) = delete;
    ImageCodecGuard& operator=(const ImageCodecGuard&) = delete;

private:
    std::vector<std::unique_ptr<Ogre::Codec>> m_guards;
};

// The check the guard makes, for whoever opens a picture before the engine decodes it: empty
// when the picture may be decoded by the codec of `type` (a file ending, "tga" the one that
// has no signature), otherwise why not. Its first bytes are read and checked before the rest:
// a refused picture is never read whole (but for a JPEG whose metadata passes the first 64
// KiB). `bytes`, when given, receives the whole picture, read once, if it passed. The stream
// is then spent.
std::string texturePictureFault(const Ogre::DataStreamPtr& picture, const std::string& type,
                                 Ogre::MemoryDataStreamPtr* bytes = nullptr);
