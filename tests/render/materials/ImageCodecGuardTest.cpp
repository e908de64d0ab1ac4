#include "render/HeadlessEngineFixture.h"

#include "support/ChildProcess.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreImage.h>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>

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
}

// Every texture the engine loads goes through its codecs: from the moment the engine starts,
// they refuse a picture that declares more than a texture may hold (or declares no size
// they can read first), before taking memory for its pixels.
TEST_F(ImageCodecGuardTest, TheEnginesCodecsRefuseHugePicturesBeforeTheirPixelsAreMade)
{
    std::vector<std::pair<QByteArray, std::string>> pictures;
    for (const char* file : {"tga_8192.tga", "tga_fuzz_19B_1GiB.tga", "bmp_8192.bmp", "jpg_8192.jpg", "dds_8192.dds"}) {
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
    std::printf("peak memory growth decoding %zu huge picture headers: %ld KiB\n", pictures.size(), child.peakGrowthKb);
}
