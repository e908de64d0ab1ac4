#include "render/materials/ImageCodecGuard.h"

#include "foundation/Log.h"
#include "foundation/PictureSize.h"

#include <OgreException.h>
#include <OgreImage.h>
#include <OgreImageCodec.h>
#include <OgreStringConverter.h>
#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

// The engine calls codecs through both its current and its older, deprecated entry points;
// the guard must stand in front of all of them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// PNG, JPEG and BMP pictures decoded by Qt (decodePictureByQt); false leaves a picture of
// another format (TGA, which Qt here does not read) to the engine's codec.
bool decodedByQt(Ogre::MemoryDataStream& bytes, Ogre::Image& image, const QSize& scaled = QSize())
{
    const std::optional<QImage> picture = decodePictureByQt(bytes, scaled);
    if (!picture)
        return false;
    const auto width = static_cast<Ogre::uint32>(picture->width());
    const auto height = static_cast<Ogre::uint32>(picture->height());
    image.create(Ogre::PF_BYTE_RGBA, width, height);
    for (Ogre::uint32 row = 0; row < height; ++row)
        std::memcpy(image.getData() + size_t(row) * width * 4, picture->constScanLine(int(row)), size_t(width) * 4);
    return true;
}

// The engine's codec (stb_image) decodes into a buffer it takes with malloc; handed to the
// picture, as the engine does, it would be freed with delete[] (Ogre 1.12's OGRE_FREE). The
// pixels are copied into the picture's own memory instead, and the buffer freed as it was taken.
void decodeByEngine(const Ogre::Codec& engine, const Ogre::DataStreamPtr& bytes, Ogre::Image& image)
{
    const Ogre::Codec::DecodeResult decoded = engine.decode(bytes);
    const auto& data = static_cast<const Ogre::ImageCodec::ImageData&>(*decoded.second);
    auto& pixels = static_cast<Ogre::MemoryDataStream&>(*decoded.first);
    image.create(data.format, data.width, data.height, data.depth, 1, data.num_mipmaps);
    std::memcpy(image.getData(), pixels.getPtr(), std::min(image.getSize(), pixels.size()));
    pixels.setFreeOnClose(false);
    std::free(pixels.getPtr());
}

class GuardedCodec : public Ogre::ImageCodec
{
public:
    explicit GuardedCodec(Ogre::Codec* engine)
        : m_engine(engine)
        , m_type(engine->getType())
    {
    }

    Ogre::Codec* engine() const { return m_engine; }

    Ogre::String getType() const override { return m_type; }
    Ogre::String magicNumberToFileExt(const char* magic, size_t bytes) const override
    {
        return m_engine->magicNumberToFileExt(magic, bytes);
    }

    void decode(const Ogre::DataStreamPtr& input, const Ogre::Any& output) const override
    {
        const Ogre::MemoryDataStreamPtr bytes = checked(input);
        Ogre::Image& image = *Ogre::any_cast<Ogre::Image*>(output);
        if (!decodedByQt(*bytes, image))
            decodeByEngine(*m_engine, bytes, image);
    }
    DecodeResult decode(const Ogre::DataStreamPtr& input) const override
    {
        Ogre::Image image;
        decode(input, Ogre::Any(&image));
        auto data = std::make_shared<ImageData>();
        data->width = image.getWidth();
        data->height = image.getHeight();
        data->depth = image.getDepth();
        data->size = image.getSize();
        data->num_mipmaps = image.getNumMipmaps();
        data->format = image.getFormat();
        auto pixels = std::make_shared<Ogre::MemoryDataStream>(image.getSize());
        std::memcpy(pixels->getPtr(), image.getData(), image.getSize());
        return {pixels, data};
    }

    Ogre::DataStreamPtr encode(const Ogre::Any& input) const override { return m_engine->encode(input); }
    void encodeToFile(const Ogre::Any& input, const Ogre::String& name) const override
    {
        m_engine->encodeToFile(input, name);
    }
    Ogre::DataStreamPtr encode(const Ogre::MemoryDataStreamPtr& input, const CodecDataPtr& data) const override
    {
        return m_engine->encode(input, data);
    }
    void encodeToFile(const Ogre::MemoryDataStreamPtr& input, const Ogre::String& name,
                      const CodecDataPtr& data) const override
    {
        m_engine->encodeToFile(input, name, data);
    }

private:
    // The picture's bytes, once its declared size passed.
    Ogre::MemoryDataStreamPtr checked(const Ogre::DataStreamPtr& input) const
    {
        Ogre::MemoryDataStreamPtr bytes;
        const std::string fault = texturePictureFault(input, m_type, &bytes);
        if (!fault.empty()) {
            writeLog("picture %s refused: %s", input->getName().c_str(), fault.c_str());
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "picture refused: " + fault, "ImageCodecGuard");
        }
        return bytes;
    }

    Ogre::Codec* m_engine;
    Ogre::String m_type;
};

} // namespace

ImageCodecGuard::ImageCodecGuard()
{
    for (const Ogre::String& type : Ogre::Codec::getExtensions()) {
        Ogre::Codec* engine = Ogre::Codec::getCodec(type);
        if (!dynamic_cast<Ogre::ImageCodec*>(engine) || dynamic_cast<GuardedCodec*>(engine))
            continue;
        auto guard = std::make_unique<GuardedCodec>(engine);
        Ogre::Codec::unregisterCodec(engine);
        Ogre::Codec::registerCodec(guard.get());
        m_guards.push_back(std::move(guard));
    }
}

ImageCodecGuard::~ImageCodecGuard()
{
    for (const std::unique_ptr<Ogre::Codec>& guard : m_guards) {
        // A plug-in that ended first took its codec, and the guard in its place, off the list.
        const Ogre::String type = guard->getType();
        if (Ogre::Codec::isCodecRegistered(type) && Ogre::Codec::getCodec(type) == guard.get()) {
            Ogre::Codec::unregisterCodec(guard.get());
            Ogre::Codec::registerCodec(static_cast<GuardedCodec*>(guard.get())->engine());
        }
    }
}

#pragma GCC diagnostic pop

namespace {

// What is read of a picture before its declared size is known: a PNG's, a BMP's and a TGA's
// size lie within their first bytes, a JPEG's frame header after its metadata segments,
// which seldom pass this.
constexpr std::size_t kHeadBytes = 64 * 1024;

bool isJpeg(const std::vector<unsigned char>& head)
{
    return head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

// Reads on from where the stream stands into `bytes` until it holds `most` bytes or the stream
// ends; a stream that does not know its length reads in pieces.
void readOn(const Ogre::DataStreamPtr& picture, std::vector<unsigned char>& bytes, std::size_t most)
{
    constexpr std::size_t kPiece = 1 << 20;
    while (bytes.size() < most) {
        const std::size_t had = bytes.size();
        bytes.resize(std::min(most, had + kPiece));
        const std::size_t read = picture->read(bytes.data() + had, bytes.size() - had);
        bytes.resize(had + read);
        if (read == 0)
            return;
    }
}

// Reads the picture's first bytes, as far as its declared size: a JPEG's frame header may lie
// behind its metadata, and is looked for as far as metadata may reach, and no further.
std::vector<unsigned char> readHead(const Ogre::DataStreamPtr& picture, bool mayBeTga)
{
    std::vector<unsigned char> read;
    readOn(picture, read, kHeadBytes);
    if (read.size() == kHeadBytes && isJpeg(read) && !declaredPictureSize(read.data(), read.size(), mayBeTga))
        readOn(picture, read, std::size_t(kPictureMetadataBytes));
    return read;
}

// A picture's first bytes, and the length of its file: the stream's, or where a stream that
// does not know its length ends, read no further than a picture of its declared size can reach
// (and only when that size is within the limits).
struct PictureHead {
    bool mayBeTga = false;
    std::vector<unsigned char> read;
    std::size_t length = 0;

    std::string fault() const
    {
        return pictureSizeFault(read.data(), read.size(), std::int64_t(length), mayBeTga, kTexturePictureLimits);
    }
    PictureSize declared() const { return *declaredPictureSize(read.data(), read.size(), mayBeTga); }
};

PictureHead readPictureHead(const Ogre::DataStreamPtr& picture, const std::string& type)
{
    PictureHead head;
    head.mayBeTga = Ogre::StringUtil::match(type, "tga", false);
    head.read = readHead(picture, head.mayBeTga);
    head.length = picture->size();
    if (head.length == 0) {
        const std::optional<PictureSize> declared =
            declaredPictureSize(head.read.data(), head.read.size(), head.mayBeTga);
        if (declared && fitsPictureLimits(*declared, kTexturePictureLimits))
            readOn(picture, head.read, std::size_t(maxPictureFileBytes(*declared)));
        head.length = head.read.size();
    }
    return head;
}

} // namespace

std::optional<PictureSize> texturePictureSize(const Ogre::DataStreamPtr& picture, const std::string& type)
{
    const PictureHead head = readPictureHead(picture, type);
    if (!head.fault().empty())
        return std::nullopt;
    return head.declared();
}

std::string texturePictureFault(const Ogre::DataStreamPtr& picture, const std::string& type,
                                 Ogre::MemoryDataStreamPtr* bytes)
{
    const PictureHead head = readPictureHead(picture, type);
    const std::string fault = head.fault();
    if (!fault.empty() || !bytes)
        return fault;
    // Only a picture within the limits, and only as far as a picture of its declared size can
    // reach: a file that runs on past that (a small header on a file of a gigabyte) is never
    // read whole; its decoder stops at the picture's end, or refuses what it was given.
    const std::size_t most = std::size_t(maxPictureFileBytes(head.declared()));
    // The head is not read again: the rest is read on behind it, into the buffer it ends up in.
    const std::size_t want = std::max(head.read.size(), std::min(head.length, most));
    auto whole = std::make_shared<Ogre::MemoryDataStream>(picture->getName(), want, true, true);
    std::memcpy(whole->getPtr(), head.read.data(), head.read.size());
    const std::size_t rest = want - head.read.size();
    if (rest > 0 && picture->read(whole->getPtr() + head.read.size(), rest) != rest)
        return "a picture stream that ends before its length";
    *bytes = whole;
    return {};
}

void decodeTexturePicture(const Ogre::MemoryDataStreamPtr& bytes, const std::string& type, Ogre::Image& image)
{
    const bool mayBeTga = Ogre::StringUtil::match(type, "tga", false);
    const std::optional<PictureSize> declared = declaredPictureSize(bytes->getPtr(), bytes->size(), mayBeTga);
    if (!declared)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "no picture size declared", "decodeTexturePicture");
    const PictureSize made = textureSizeOf(*declared);
    const QSize scaled(int(made.width), int(made.height));
    if (!decodedByQt(*bytes, image, made.width == declared->width ? QSize() : scaled)) {
        const Ogre::Codec* codec = Ogre::Codec::getCodec(type);
        if (!codec)
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "no codec for " + type, "decodeTexturePicture");
        bytes->seek(0);
        codec->decode(bytes, Ogre::Any(&image));
        if (image.getWidth() == Ogre::uint32(declared->width) && image.getHeight() == Ogre::uint32(declared->height))
            image.resize(Ogre::ushort(made.width), Ogre::ushort(made.height));
    }
    // The texture is weighed by the size the header declares: a picture of another size is
    // another picture than the one weighed.
    if (image.getWidth() != Ogre::uint32(made.width) || image.getHeight() != Ogre::uint32(made.height))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "a picture of " + std::to_string(image.getWidth()) + " x " + std::to_string(image.getHeight())
                        + " pixels where its header declares " + std::to_string(declared->width) + " x "
                        + std::to_string(declared->height),
                    "decodeTexturePicture");
}

// The engine's own decoder (stb_image, built with its assertions) stops the program on some
// damaged JPEG data; Qt's readers (libjpeg, libpng) report damage as an error. A valid `scaled`
// size has the reader make the picture at that size: libjpeg decodes at a fraction of the
// size, libpng row by row into the smaller picture, without the whole one in memory.
std::optional<QImage> decodePictureByQt(Ogre::MemoryDataStream& bytes, const QSize& scaled)
{
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.getPtr()),
                                                    static_cast<int>(bytes.size()));
    const char* format = data.startsWith("\x89PNG") ? "png"
                         : data.startsWith("\xFF\xD8\xFF") ? "jpeg"
                         : data.startsWith("BM")           ? "bmp"
                                                           : nullptr;
    if (!format)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    if (scaled.isValid())
        reader.setScaledSize(scaled);
    QImage picture = reader.read().convertToFormat(QImage::Format_RGBA8888);
    if (picture.isNull()) {
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "damaged picture: " + reader.errorString().toStdString(),
                    "ImageCodecGuard");
    }
    return picture;
}
