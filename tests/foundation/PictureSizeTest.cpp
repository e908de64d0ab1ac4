#include "foundation/PictureSize.h"

#include "support/BlankPng.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QByteArray encoded(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// An 18-byte TGA header (no pixels) of the image type.
QByteArray tgaHeader(int width, int height, char type = 2)
{
    QByteArray bytes(18, '\0');
    bytes[2] = type;
    bytes[12] = char(width & 0xFF);
    bytes[13] = char(width >> 8);
    bytes[14] = char(height & 0xFF);
    bytes[15] = char(height >> 8);
    bytes[16] = 32;
    return bytes;
}

// A JPEG of Qt's whose frame header comes after a comment segment of `comment` bytes.
QByteArray jpegWithComment(int commentBytes)
{
    QByteArray jpeg = encoded(40, 30, "jpg");
    QByteArray segment("\xFF\xFE", 2);
    segment.append(char((commentBytes + 2) >> 8)).append(char((commentBytes + 2) & 0xFF));
    segment.append(QByteArray(commentBytes, 'c'));
    return jpeg.insert(2, segment);
}

QByteArray withLittleEndian(QByteArray bytes, int at, std::int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(static_cast<std::uint32_t>(value) >> (8 * i));
    return bytes;
}

std::optional<PictureSize> sizeOf(const QByteArray& bytes, bool mayBeTga = false)
{
    return declaredPictureSize(reinterpret_cast<const unsigned char*>(bytes.constData()),
                               static_cast<std::size_t>(bytes.size()), mayBeTga);
}

std::string faultOf(const QByteArray& bytes, bool mayBeTga = false)
{
    return pictureSizeFault(reinterpret_cast<const unsigned char*>(bytes.constData()),
                            static_cast<std::size_t>(bytes.size()), mayBeTga, kTexturePictureLimits);
}

// The fault of a file of `fileBytes` whose first bytes are `head`.
std::string faultOfHead(const QByteArray& head, std::int64_t fileBytes, bool mayBeTga = false)
{
    return pictureSizeFault(reinterpret_cast<const unsigned char*>(head.constData()),
                            static_cast<std::size_t>(head.size()), fileBytes, mayBeTga, kTexturePictureLimits);
}

} // namespace

TEST(PictureSize, EachFormatTellsItsSizeFromItsHeader)
{
    const QByteArray bmp = encoded(21, 13, "bmp");
    const struct {
        const char* what;
        QByteArray bytes;
        bool mayBeTga;
        std::int64_t width, height;
    } cases[] = {
        {"PNG", encoded(300, 7, "png"), false, 300, 7},
        {"JPEG", encoded(33, 64, "jpg"), false, 33, 64},
        {"JPEG after a 60000-byte comment", jpegWithComment(60000), false, 40, 30},
        {"BMP", bmp, false, 21, 13},
        {"BMP stored top-down", withLittleEndian(bmp, 22, -13), false, 21, 13},
        {"TGA, when the file type says so", tgaHeader(640, 480), true, 640, 480},
        {"run-length TGA", tgaHeader(65535, 1, 10), true, 65535, 1},
        {"a PNG whatever the file type says", encoded(5, 6, "png"), true, 5, 6},
    };
    for (const auto& c : cases) {
        const std::optional<PictureSize> size = sizeOf(c.bytes, c.mayBeTga);
        ASSERT_TRUE(size) << c.what;
        EXPECT_EQ(size->width, c.width) << c.what;
        EXPECT_EQ(size->height, c.height) << c.what;
    }
}

TEST(PictureSize, WhatDeclaresNoSizeHasNone)
{
    const QByteArray png = encoded(8, 8, "png");
    const QByteArray jpeg = encoded(8, 8, "jpg");
    QByteArray jpegScanFirst = jpeg;
    jpegScanFirst[3] = char(0xDA); // the first segment is a scan: no frame header before it
    QByteArray bmpUnknownHeader = withLittleEndian(encoded(8, 8, "bmp"), 14, 64);
    const struct {
        const char* what;
        QByteArray bytes;
        bool mayBeTga;
    } cases[] = {
        {"nothing", QByteArray(), true},
        {"a cut-off PNG header", png.left(20), false},
        {"a cut-off JPEG", jpeg.left(jpeg.indexOf("\xFF\xC0") + 6), false},
        {"a JPEG scan before any frame header", jpegScanFirst, false},
        {"a BMP information header of no known size", bmpUnknownHeader, false},
        {"a TGA header when the file type is not TGA", tgaHeader(4, 4), false},
        {"a TGA of an unknown image type", tgaHeader(4, 4, 7), true},
        {"a TGA of width 0", tgaHeader(0, 4), true},
        {"a GIF named TGA", QByteArray("GIF89a\x04\x00\x04\x00\x00\x00\x00\x00\x00\x00\x00\x00", 18), true},
        {"text", QByteArray("just some text, long enough for any header"), true},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(sizeOf(c.bytes, c.mayBeTga)) << c.what;
        EXPECT_NE(faultOf(c.bytes, c.mayBeTga), "") << c.what;
    }
}

TEST(PictureSize, TexturesAreLimitedBySideAndByPixels)
{
    const struct {
        int width, height;
        bool passes;
    } cases[] = {
        {8192, 2048, true},  {2048, 8192, true},  {4096, 4096, true},
        {8193, 1, false},    {1, 8193, false},    {4097, 4096, false},
        {8192, 8192, false}, {65535, 65535, false},
    };
    for (const auto& c : cases) {
        const std::int64_t whole = 18 + std::int64_t(c.width) * c.height * 4;
        EXPECT_EQ(faultOfHead(tgaHeader(c.width, c.height), whole, true).empty(), c.passes)
            << c.width << " x " << c.height;
    }
}

// A decoder makes the whole picture its header declares, whatever follows: 18 bytes of a TGA
// header took seconds and 500 MB. A file shorter than its pixels can be is refused; counted
// from what the format requires, so that every whole picture passes, however well compressed.
TEST(PictureSize, APictureShorterThanItsHeaderSaysIsRefused)
{
    const QByteArray png = blankPng(2048, 2048); // deflated near the most deflate can
    const QByteArray jpeg = encoded(1024, 1024, "jpg");
    const QByteArray bmp = encoded(300, 200, "bmp");
    const QByteArray tga = tgaHeader(640, 480) + QByteArray(640 * 480 * 4, '\x40');
    QByteArray tgaRuns = tgaHeader(1024, 1024, 10);
    for (int packet = 0; packet < 1024 * 1024 / 128; ++packet)
        tgaRuns += QByteArray("\xFF\x10\x20\x30\x40", 5); // 128 pixels of one colour
    QByteArray tgaNamedAndMapped = tgaHeader(16, 16, 1);
    tgaNamedAndMapped[0] = 10;                      // identification text
    tgaNamedAndMapped[1] = 1;                       // a colour map
    tgaNamedAndMapped[5] = char(256 & 0xFF);        // of 256 entries
    tgaNamedAndMapped[6] = char(256 >> 8);
    tgaNamedAndMapped[7] = 24;                      // of 3 bytes
    tgaNamedAndMapped[16] = 8;                      // one byte a pixel
    tgaNamedAndMapped += QByteArray(10 + 256 * 3 + 16 * 16, '\x01');
    const struct {
        const char* what;
        QByteArray whole;
        bool mayBeTga;
        int shortBy; // bytes cut off its end; 0: the whole picture is kept
    } cases[] = {
        {"PNG", png, false, int(png.size()) / 2},
        {"JPEG", jpeg, false, int(jpeg.size()) - int(jpeg.indexOf("\xFF\xDA")) - 20},
        {"BMP", bmp, false, 1},
        {"uncompressed TGA", tga, true, 1},
        {"uncompressed TGA, its header alone", tga, true, int(tga.size()) - 18},
        {"run-length TGA", tgaRuns, true, 1},
        {"colour-mapped TGA with a name", tgaNamedAndMapped, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(faultOf(c.whole, c.mayBeTga), "");
        const std::string fault = faultOf(c.whole.left(c.whole.size() - c.shortBy), c.mayBeTga);
        EXPECT_NE(fault.find("fewer than its header says"), std::string::npos) << fault;
        EXPECT_EQ(faultOfHead(c.whole.left(1024), c.whole.size(), c.mayBeTga), "");
        EXPECT_NE(faultOfHead(c.whole.left(1024), c.whole.size() - c.shortBy, c.mayBeTga), "");
    }
}
