#include "render/HeadlessEngineFixture.h"

#include "support/BlankPng.h"
#include "support/ChildProcess.h"

#include "render/materials/ImageCodecGuard.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreImage.h>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cstring>

namespace {

const QString kHostile = QStringLiteral(HOMEDESIGN_TEST_DATA "/hostile/");

// The engine started as the program starts it, from a plug-in list naming the image codecs.
class ImageCodecGuardTest : public HeadlessEngineFixture
{
protected:
    ImageCodecGuardTest() { morePlugins = "Plugin=Codec_STBI\n"; }

    // Whether the engine decodes the bytes as a picture of that file type.
    static bool decoded(const QByteArray& bytes, const std::string& type)
    {
        QByteArray copy = bytes;
        Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(copy.data(), size_t(copy.size()), false, true));
        Ogre::Image image;
        try {
            image.load(stream, type);
        } catch (const Ogre::Exception&) {
            return false;
        }
        return image.getWidth() > 0;
    }
};

QByteArray encoded(const char* format)
{
    QImage image(12, 10, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

TEST_F(ImageCodecGuardTest, TheEngineDecodesPicturesWithinTheLimits)
{
    for (const char* format : {"png", "jpg", "bmp"})
        EXPECT_TRUE(decoded(encoded(format), format)) << format;
    QByteArray tga(18, '\0');
    tga[2] = 2;   // uncompressed colour
    tga[12] = 12; // 12 x 10
    tga[14] = 10;
    tga[16] = 24;
    EXPECT_TRUE(decoded(tga + QByteArray(12 * 10 * 3, '\x7F'), "tga"));
    // At the limits, deflated as tightly as deflate can.
    EXPECT_TRUE(decoded(blankPng(4096, 4096), "png"));
}

// Every texture the engine loads goes through its codecs: from the moment the engine starts,
// they refuse a picture that declares more than a texture may hold (or declares no size
// they can read first), or whose bytes are fewer than its pixels need (a header of 18 bytes
// was decoded into a picture of 4096 x 4096), before taking memory for its pixels.
TEST_F(ImageCodecGuardTest, TheEnginesCodecsRefuseHugeAndShortPicturesBeforeTheirPixelsAreMade)
{
    std::vector<std::pair<QByteArray, std::string>> pictures;
    for (const char* file : {"tga_8192.tga", "tga_fuzz_19B_1GiB.tga", "bmp_8192.bmp", "jpg_8192.jpg", "dds_8192.dds",
                             "tga_4096_header_only.tga", "png_4096_one_row.png", "jpg_4096_no_scan.jpg"}) {
        const QByteArray bytes = readFileBytes(kHostile + file);
        ASSERT_FALSE(bytes.isEmpty()) << file;
        pictures.emplace_back(bytes, QFileInfo(file).suffix().toStdString());
    }
    const QByteArray small = encoded("png");
    const ChildOutcome child = runInChild([&] { decoded(small, "png"); },
                                          [&] {
                                              int decodedCount = 0;
                                              for (const auto& [bytes, type] : pictures)
                                                  decodedCount += decoded(bytes, type) ? 1 : 0;
                                              return decodedCount;
                                          });
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.result, 0);
    EXPECT_LT(child.peakGrowthKb, 16 * 1024);
    std::printf("peak memory growth decoding %zu huge or short pictures: %ld KiB\n", pictures.size(), child.peakGrowthKb);
}

namespace {

// A picture's bytes as a stream that counts how many of them are read; zeros follow them up
// to `length`, as on a file that runs on past its picture.
class CountingStream : public Ogre::DataStream
{
public:
    explicit CountingStream(const QByteArray& bytes, size_t length = 0)
        : Ogre::DataStream("counted")
        , m_bytes(bytes)
    {
        mSize = std::max(length, size_t(bytes.size()));
    }

    size_t read(void* target, size_t count) override
    {
        const size_t taken = std::min(count, mSize - m_at);
        const size_t held = m_at < size_t(m_bytes.size()) ? std::min(taken, size_t(m_bytes.size()) - m_at) : 0;
        std::memcpy(target, m_bytes.constData() + m_at, held);
        std::memset(static_cast<char*>(target) + held, 0, taken - held);
        m_at += taken;
        bytesRead += taken;
        return taken;
    }
    void skip(long count) override { seek(size_t(std::max(0L, long(m_at) + count))); }
    void seek(size_t position) override { m_at = std::min(position, mSize); }
    size_t tell() const override { return m_at; }
    bool eof() const override { return m_at >= mSize; }
    void close() override {}

    size_t bytesRead = 0;

private:
    QByteArray m_bytes;
    size_t m_at = 0;
};

// A JPEG whose frame header lies behind two comment segments of 60,000 bytes, past the first
// 64 KiB.
QByteArray jpegBehindLongComments(const QByteArray& jpeg)
{
    QByteArray comment = "\xFF\xFE";
    comment += char(60002 >> 8);
    comment += char(60002 & 0xFF);
    comment += QByteArray(60000, 'c');
    return QByteArray(jpeg).insert(2, comment + comment);
}

} // namespace

// The check used to copy a picture whole, twice, before it read the header: a texture of
// some megabytes that declares a size beyond the limits is refused after its first bytes,
// and a picture only looked at is never read whole.
TEST(TexturePictureFault, TheHeaderIsReadBeforeThePicture)
{
    const QByteArray padding(8 << 20, '\0');
    const QByteArray huge = blankPng(8192, 8192) + padding;
    const QByteArray small = encoded("png") + padding; // decoders stop at the picture's end
    // What a picture of the small one's size (12 x 10) can need.
    const size_t smallBound = size_t(maxPictureFileBytes({12, 10}));
    const size_t gigabyte = size_t(1) << 30;
    const QByteArray farJpeg = jpegBehindLongComments(encoded("jpg"));
    const QByteArray farHugeJpeg = jpegBehindLongComments(readFileBytes(kHostile + "jpg_8192.jpg"));
    const size_t headBytes = 64 * 1024;
    const struct {
        const char* why;
        const QByteArray& bytes;
        const char* type;
        bool wanted; // the caller wants the bytes for its decoder
        bool passes;
        size_t mostRead;
        size_t length = 0; // zeros run on to it
    } cases[] = {
        {"a refused picture", huge, "png", false, false, headBytes},
        {"a refused picture for a decoder", huge, "png", true, false, headBytes},
        {"a picture only checked", small, "png", false, true, headBytes},
        {"a picture for a decoder", small, "png", true, true, smallBound},
        {"a picture's head on a gigabyte", encoded("png").left(64), "png", true, true, smallBound, gigabyte},
        {"a JPEG whose size lies further on", farJpeg, "jpg", true, true, headBytes + size_t(farJpeg.size())},
        {"a refused JPEG whose size lies further on", farHugeJpeg, "jpg", true, false,
         headBytes + size_t(farHugeJpeg.size())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_FALSE(c.bytes.isEmpty());
        auto* counting = new CountingStream(c.bytes, c.length);
        const Ogre::DataStreamPtr stream(counting);
        Ogre::MemoryDataStreamPtr bytes;
        const std::string fault = texturePictureFault(stream, c.type, c.wanted ? &bytes : nullptr);
        EXPECT_EQ(fault.empty(), c.passes) << fault;
        EXPECT_LE(counting->bytesRead, c.mostRead);
        if (c.wanted && c.passes) {
            ASSERT_TRUE(bytes);
            // The picture, and what follows it no further than a picture of its size can reach.
            QByteArray expected = c.bytes.left(int(c.mostRead));
            if (c.length > size_t(expected.size()))
                expected += QByteArray(int(std::min(c.length, c.mostRead)) - expected.size(), '\0');
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes->getPtr()), int(bytes->size())), expected);
        } else {
            EXPECT_FALSE(bytes);
        }
    }
}
