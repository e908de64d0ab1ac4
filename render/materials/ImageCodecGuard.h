#pragma once

#include "foundation/PictureSize.h"

#include <OgreDataStream.h>
#include <OgreImage.h>
#include <QImage>
#include <QSize>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ogre {
class Codec;
}

// The engine's image codecs decode whatever size a picture's header declares, and every
// picture the engine reads (a material's texture, a model's, a thumbnail's) goes through
// one of them. While a guard lives, each registered image codec is replaced by one that
// first reads the declared size (foundation/PictureSize.h) and refuses, with an engine
// exception and a log line, a picture without one, above the texture limits or shorter than
// its header says (pictureSizeFault). PNG, JPEG and BMP pictures are then decoded by Qt's
// readers, which report damaged data instead of stopping the program as the engine's decoder
// may, into 8-bit RGBA; TGA pictures by the engine's codec. The guard puts the engine's
// codecs back when it ends.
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
// KiB, which is read on for its size as far as metadata may reach); one shorter than its
// header says is known by the stream's length. `bytes`, when given, receives the picture,
// read once, if it passed: at most as many bytes as a picture of its declared size can need
// (maxPictureFileBytes), so that a file running on past its picture is never read whole. The
// stream is then spent.
std::string texturePictureFault(const Ogre::DataStreamPtr& picture, const std::string& type,
                                 Ogre::MemoryDataStreamPtr* bytes = nullptr);

// The size the picture declares, read as that check reads it; nothing when the check refuses it.
std::optional<PictureSize> texturePictureSize(const Ogre::DataStreamPtr& picture, const std::string& type);

// Decodes the bytes of a picture that passed that check into `image`, in 8-bit RGBA for PNG,
// JPEG and BMP, at the size of the texture made from it (textureSizeOf): a larger picture is
// made smaller as it is decoded where its reader can (JPEG, PNG), after that where not. Throws
// the engine's exception for a damaged picture. Needs no engine root for PNG, JPEG and BMP;
// any thread may run it while the guard lives.
void decodeTexturePicture(const Ogre::MemoryDataStreamPtr& bytes, const std::string& type, Ogre::Image& image);

// The bytes of a picture that passed that check decoded by Qt's readers into
// QImage::Format_RGBA8888 when they are a PNG, JPEG or BMP picture, as the guard decodes them,
// made at `scaled` when it is valid; nothing for a picture of another format. Throws the
// engine's exception for a damaged picture. Any thread may run it.
std::optional<QImage> decodePictureByQt(Ogre::MemoryDataStream& bytes, const QSize& scaled = QSize());
