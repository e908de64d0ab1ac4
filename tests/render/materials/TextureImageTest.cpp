#include "render/ImageCodecFixture.h"

#include "foundation/Files.h"
#include "foundation/PictureSize.h"
#include "render/materials/TextureImage.h"
#include "support/ChildProcess.h"

#include <OgreResourceGroupManager.h>
#include <QDir>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString kData = QStringLiteral(HOMEDESIGN_TEST_DATA "/texture/");
const QString kHostile = QStringLiteral(HOMEDESIGN_TEST_DATA "/hostile/");

// Headers declaring 8192 x 8192 (65328 x 4351 for the fuzzed TGA) and holding no pixels.
const char* const kHugePictures[] = {"tga_8192.tga", "tga_fuzz_19B_1GiB.tga", "bmp_8192.bmp", "jpg_8192.jpg"};

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// An uncompressed 24-bit TGA, which Qt cannot write by itself.
QByteArray tgaBytes(int width, int height, QColor colour)
{
    QByteArray bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = char(width);
    bytes[14] = char(height);
    bytes[16] = 24;
    for (int i = 0; i < width * height; ++i)
        bytes.append(char(colour.blue())).append(char(colour.green())).append(char(colour.red()));
    return bytes;
}

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

bool near(QRgb pixel, QColor expected, int tolerance = 0)
{
    return std::abs(qRed(pixel) - expected.red()) <= tolerance && std::abs(qGreen(pixel) - expected.green()) <= tolerance
        && std::abs(qBlue(pixel) - expected.blue()) <= tolerance
        && std::abs(qAlpha(pixel) - expected.alpha()) <= tolerance;
}

} // namespace

class TextureImageTest : public ImageCodecFixture
{
protected:
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(TextureImageTest, EmbeddedPngComesAtTheRequestedSize)
{
    mirrorEmbeddedFiles();
    QImage picture = filled(8, 4, QColor(255, 0, 0));
    picture.setPixel(7, 3, qRgb(0, 0, 255));
    const QString name = EmbedFileManager::instance().addFile(encoded(picture, "png"), "png");

    const QImage image = loadTextureImage("embed:" + name, QSize(16, 8));
    ASSERT_EQ(image.size(), QSize(16, 8));
    EXPECT_TRUE(near(image.pixel(0, 0), QColor(255, 0, 0)));
    EXPECT_TRUE(near(image.pixel(15, 7), QColor(0, 0, 255)));
}

TEST_F(TextureImageTest, InnerReferenceReadsFromTheGeneralGroup)
{
    QDir(dir.path()).mkpath("wood");
    writeFile("wood/oak.png", encoded(filled(2, 2, QColor(0, 255, 0)), "png"));
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(dir.path().toStdString(), "FileSystem", "General", true);
    groups.initialiseResourceGroup("General");

    const QImage image = loadTextureImage("inner:wood/oak.png", QSize(4, 4));
    ASSERT_EQ(image.size(), QSize(4, 4));
    EXPECT_TRUE(near(image.pixel(3, 3), QColor(0, 255, 0)));
}

TEST_F(TextureImageTest, PlainPathsAreReadFromDiskWhateverTheCaseOfTheEnding)
{
    const QColor orange(240, 120, 20);
    const QString jpeg = writeFile("X.JPEG", encoded(filled(8, 8, orange), "jpg"));
    const QString bmp = writeFile("plan.bmp", encoded(filled(3, 5, orange), "bmp"));
    const QString tga = writeFile("t.Tga", tgaBytes(3, 3, orange));
    for (const QString& path : {jpeg, bmp, tga}) {
        SCOPED_TRACE(path.toStdString());
        const QImage image = loadTextureImage(path, QSize(6, 6));
        ASSERT_EQ(image.size(), QSize(6, 6));
        EXPECT_TRUE(near(image.pixel(2, 4), orange, 4));
    }
}

TEST_F(TextureImageTest, EveryPngLayoutBecomesItsOwnPixels)
{
    struct Case
    {
        const char* file;
        QColor left, right;
    };
    const Case cases[] = {
        {"rgba.png", QColor(10, 20, 30, 40), QColor(200, 150, 100, 250)},
        {"grey16.png", QColor(64, 64, 64), QColor(192, 192, 192)},
        {"grey_alpha.png", QColor(50, 50, 50, 200), QColor(220, 220, 220, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QImage image = loadTextureImage(kData + c.file, QSize(2, 1));
        ASSERT_EQ(image.size(), QSize(2, 1));
        // Alpha is kept as it was, so the colour is compared without premultiplication.
        EXPECT_TRUE(near(image.pixel(0, 0), c.left)) << std::hex << image.pixel(0, 0);
        EXPECT_TRUE(near(image.pixel(1, 0), c.right)) << std::hex << image.pixel(1, 0);
    }
}

TEST_F(TextureImageTest, GreyPngHasEqualChannels)
{
    QImage grey(4, 4, QImage::Format_Grayscale8);
    grey.fill(77);
    const QImage image = loadTextureImage(writeFile("grey.png", encoded(grey, "png")), QSize(4, 4));
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(near(image.pixel(1, 2), QColor(77, 77, 77)));
}

TEST_F(TextureImageTest, WhatCannotBeReadGivesAnEmptyImage)
{
    const QString png = writeFile("ok.png", encoded(filled(2, 2, Qt::red), "png"));
    const struct
    {
        QString reference;
        const char* why;
    } cases[] = {
        {writeFile("notes.txt", "text"), "an ending without a codec"},
        {writeFile("plain.dds", "DDS "), "an ending the loader does not take"},
        {dir.filePath("missing.png"), "a missing file"},
        {writeFile("empty.png", ""), "an empty file"},
        {writeFile("broken.png", "\x89PNG but no picture"), "bytes the codec refuses"},
        {writeFile("short.jpg", encoded(filled(2, 2, Qt::red), "png").left(20)), "a cut-off file"},
        {"embed:0123.png", "an embedded name without the group"},
        {"inner:none.png", "an inner name that is nowhere"},
        {"inner:", "an inner prefix alone"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(loadTextureImage(c.reference, QSize(4, 4)).isNull()) << c.why;
    EXPECT_TRUE(loadTextureImage(png, QSize(0, 4)).isNull()) << "no size";
}

// A thumbnail is 64 x 64: whichever way a texture is named, a picture whose header asks for
// hundreds of megabytes must be refused before any of them are taken. A file on the disk is
// refused on its head: its copies here run on for 256 MiB past their headers, which a file
// read whole before its header is checked would take.
TEST_F(TextureImageTest, PicturesAboveTheTextureLimitsAreRefusedBeforeTheirPixelsAreMade)
{
    mirrorEmbeddedFiles();
    QDir(dir.path()).mkpath("library");
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(dir.path().toStdString(), "FileSystem", "General", true);
    std::vector<QString> references;
    for (const char* file : kHugePictures) {
        const QByteArray bytes = readFileBytes(kHostile + file);
        ASSERT_FALSE(bytes.isEmpty()) << file;
        const QString path = writeFile(QStringLiteral("library/") + file, bytes);
        ASSERT_TRUE(QFile::resize(path, 256 * 1024 * 1024));
        references.push_back(path);
        references.push_back(QStringLiteral("inner:library/") + file);
        references.push_back("embed:" + EmbedFileManager::instance().addFile(bytes, QFileInfo(path).suffix()));
    }
    groups.initialiseResourceGroup("General");
    const QString small = writeFile("small.tga", tgaBytes(3, 3, Qt::red));

    const ChildOutcome child = runInChild([&] { loadTextureImage(small, QSize(64, 64)); },
                                          [&] {
                                              for (const QString& reference : references) {
                                                  if (!loadTextureImage(reference, QSize(64, 64)).isNull())
                                                      return 1;
                                              }
                                              return 0;
                                          });
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.result, 0);
    EXPECT_LT(child.peakGrowthKb, 16 * 1024);
    std::printf("peak memory growth over %zu huge picture references: %ld KiB\n", references.size(),
                child.peakGrowthKb);
}

namespace {

// The bytes this process has read through system calls so far, from the disk's cache or not.
qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

} // namespace

// A file whose picture declares 64 x 64 pixels but that runs on for a gigabyte (sparse: it
// takes nothing on the disk) is read only as far as such a picture can reach, whether its
// picture is whole or its decoder refuses what follows the header.
TEST_F(TextureImageTest, AFileRunningOnPastItsPictureIsReadOnlyAsFarAsThePictureReaches)
{
    const QByteArray png = encoded(filled(64, 64, Qt::green), "png");
    const struct {
        const char* file;
        QByteArray head;
        bool shows;
    } cases[] = {
        {"whole.png", png, true},
        {"header.png", png.left(33), false},
    };
    const qint64 reach = maxPictureFileBytes({64, 64});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = writeFile(c.file, c.head);
        ASSERT_TRUE(QFile::resize(path, qint64(1) << 30));
        const qint64 before = bytesReadSoFar();
        ASSERT_GE(before, 0);
        const QImage image = loadTextureImage(path, QSize(16, 16));
        const qint64 read = bytesReadSoFar() - before;
        EXPECT_EQ(!image.isNull(), c.shows);
        if (c.shows)
            EXPECT_TRUE(near(image.pixel(8, 8), QColor(Qt::green)));
        // Beside the picture, the process may read a little of its own (a plug-in's metadata).
        EXPECT_LT(read, reach + (1 << 20));
        std::printf("%s: %lld bytes read of a file of 1 GiB\n", c.file, static_cast<long long>(read));
    }
}

// Found by fuzzing: Huffman data that made the engine's JPEG decoder stop the program on one
// of its assertions.
TEST_F(TextureImageTest, DamagedJpegDataEndsTheDecodeNotTheProgram)
{
    const QString path = writeFile("damaged.jpg", readFileBytes(kHostile + "jpg_stbi_assertion.jpg"));
    const ChildOutcome child = runInChild(nullptr, [&] { return loadTextureImage(path, QSize(64, 64)).isNull() ? 0 : 1; });
    EXPECT_TRUE(child.finished);
}

TEST(TextureImageWithoutEngine, GivesAnEmptyImage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.png");
    filled(2, 2, Qt::red).save(path);
    EXPECT_TRUE(loadTextureImage(path, QSize(2, 2)).isNull());
}
