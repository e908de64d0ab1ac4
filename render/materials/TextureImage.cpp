#include "render/materials/TextureImage.h"

#include "document/materials/TextureName.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "render/materials/ImageCodecGuard.h"

#include <OgreCodec.h>
#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreImage.h>
#include <OgrePixelFormat.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <QFile>

#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// The registered codec type for the reference's ending, empty for none of ours.
const char* codecType(const QString& reference)
{
    static const std::pair<const char*, const char*> endings[] = {
        {"jpeg", "jpg"}, {"jpg", "jpg"}, {"png", "png"}, {"tga", "tga"}, {"bmp", "bmp"}};
    for (const auto& [ending, type] : endings) {
        if (reference.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return type;
    }
    return nullptr;
}

// A file path is read through the open file, not into memory first: the codec checks the
// picture's head before it reads the rest, so a huge file that is no picture of ours costs
// only its first bytes.
Ogre::DataStreamPtr openSource(const QString& reference)
{
    if (reference.startsWith(QLatin1String(kEmbedTexturePrefix))
        || reference.startsWith(QLatin1String(kInnerTexturePrefix))) {
        const TextureSource source = resolveTextureName(reference);
        if (source.isNone())
            return {};
        return Ogre::ResourceGroupManager::getSingleton().openResource(source.name, source.group, nullptr, false);
    }
    QFile file;
    if (!openRegularFile(file, reference) || file.size() == 0)
        return {};
    const int descriptor = ::dup(file.handle());
    FILE* handle = descriptor < 0 ? nullptr : ::fdopen(descriptor, "rb");
    if (!handle) {
        if (descriptor >= 0)
            ::close(descriptor);
        return {};
    }
    return std::make_shared<Ogre::FileHandleDataStream>(QFile::encodeName(reference).toStdString(), handle);
}

QImage decodeToRgba(const Ogre::Codec& codec, const Ogre::DataStreamPtr& stream)
{
    Ogre::Image decoded;
    codec.decode(stream, Ogre::Any(&decoded));
    const auto width = static_cast<int>(decoded.getWidth());
    const auto height = static_cast<int>(decoded.getHeight());
    if (width <= 0 || height <= 0 || !decoded.getData())
        return {};
    // Whatever the codec made of the file (grey, grey with alpha, RGB, 16 bits a channel...),
    // the engine's own conversion turns it into bytes in R, G, B, A order.
    QImage rgba(width, height, QImage::Format_RGBA8888);
    if (rgba.isNull())
        return {};
    Ogre::PixelBox target(static_cast<Ogre::uint32>(width), static_cast<Ogre::uint32>(height), 1, Ogre::PF_BYTE_RGBA,
                          rgba.bits());
    target.rowPitch = static_cast<size_t>(rgba.bytesPerLine()) / 4;
    target.slicePitch = target.rowPitch * static_cast<size_t>(height);
    Ogre::PixelUtil::bulkPixelConversion(decoded.getPixelBox(), target);
    return rgba;
}

// The picture as the renderer reads it, checked as the guard checks it. Those Qt reads are
// decoded straight into the picture handed back, not through the engine's picture: a
// thumbnail of a large texture pays for every buffer of the picture's size it passes through.
QImage decodeChecked(const char* type, const Ogre::DataStreamPtr& picture)
{
    Ogre::MemoryDataStreamPtr bytes;
    const std::string fault = texturePictureFault(picture, type, &bytes);
    if (!fault.empty()) {
        writeLog("picture %s refused: %s", picture->getName().c_str(), fault.c_str());
        return {};
    }
    if (std::optional<QImage> decoded = decodePictureByQt(*bytes))
        return std::move(*decoded);
    const Ogre::Codec* codec = Ogre::Codec::getCodec(type);
    return codec ? decodeToRgba(*codec, bytes) : QImage();
}

} // namespace

Ogre::DataStreamPtr openTexturePicture(const QString& reference)
{
    if (!codecType(reference) || !Ogre::Root::getSingletonPtr())
        return {};
    try {
        return openSource(reference);
    } catch (const Ogre::Exception&) {
        // A missing resource group or location.
        return {};
    }
}

QImage decodeTextureImage(const QString& reference, const Ogre::DataStreamPtr& picture, const QSize& size)
{
    const char* type = codecType(reference);
    if (!type || !picture || size.isEmpty())
        return {};
    try {
        const QImage full = decodeChecked(type, picture);
        if (full.isNull())
            return {};
        return full.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_ARGB32);
    } catch (const Ogre::Exception&) {
        // Data the codec refuses.
        return {};
    }
}

QImage loadTextureImage(const QString& reference, const QSize& size)
{
    if (size.isEmpty())
        return {};
    return decodeTextureImage(reference, openTexturePicture(reference), size);
}
