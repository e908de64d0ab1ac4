// Archives from outside (design files, downloads) must never hang, crash or exhaust memory
// the reader: each of these gives an archive without entries and a reason.
#include "document/ZipTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QByteArray LocalHeader("PK\x03\x04", 4);
const QByteArray CentralHeader("PK\x01\x02", 4);
const QByteArray EndOfDirectory("PK\x05\x06", 4);

// A stored deflate block keeps incompressible bytes as they are: a flipped byte there passes
// the inflater and only the checksum can catch it.
const QByteArray Incompressible = randomBytes(4000, 7);
const QByteArray Compressible = QByteArray("<Wall id=\"1\" length=\"3600\"/>\n").repeated(200);

QByteArray goodZip()
{
    return zipOf({{"main.xml", Compressible}, {"embed/tex.png", Incompressible}});
}

void putLe32(QByteArray& bytes, int at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

quint32 le32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Sets the uncompressed size of the first entry in both its local and its central header.
QByteArray withDeclaredSize(quint32 size)
{
    QByteArray bytes = goodZip();
    putLe32(bytes, bytes.indexOf(LocalHeader) + 22, size);
    putLe32(bytes, bytes.indexOf(CentralHeader) + 24, size);
    return bytes;
}

QByteArray withDeclaredSizeOffBy(int delta)
{
    return withDeclaredSize(static_cast<quint32>(Compressible.size() + delta));
}

// Flips one byte in the middle of the named entry's compressed data.
QByteArray withFlippedDataByte(int entryNumber)
{
    QByteArray bytes = goodZip();
    int header = -1;
    for (int i = 0; i <= entryNumber; ++i)
        header = bytes.indexOf(LocalHeader, header + 1);
    const int nameLength = qFromLittleEndian<quint16>(bytes.constData() + header + 26);
    const int extraLength = qFromLittleEndian<quint16>(bytes.constData() + header + 28);
    const int dataStart = header + 30 + nameLength + extraLength;
    const int dataSize = static_cast<int>(le32(bytes, header + 18));
    bytes[dataStart + dataSize / 2] = static_cast<char>(bytes[dataStart + dataSize / 2] ^ 0x5a);
    return bytes;
}

QByteArray withEndRecord(int fieldOffset, quint32 value, bool sixteenBits)
{
    QByteArray bytes = goodZip();
    const int at = bytes.lastIndexOf(EndOfDirectory) + fieldOffset;
    if (sixteenBits)
        qToLittleEndian(static_cast<quint16>(value), bytes.data() + at);
    else
        putLe32(bytes, at, value);
    return bytes;
}

QByteArray withFirstEntryOffset(quint32 offset)
{
    QByteArray bytes = goodZip();
    putLe32(bytes, bytes.indexOf(CentralHeader) + 42, offset);
    return bytes;
}

struct HostileCase
{
    const char* what;
    std::function<QByteArray()> bytes;
};

} // namespace

TEST(ZipHostileArchive, GivesNoEntriesAndSaysWhy)
{
    const HostileCase cases[] = {
        {"no bytes", [] { return QByteArray(); }},
        {"random bytes", [] { return randomBytes(8192, 3); }},
        {"only the first local header", [] { return goodZip().left(30); }},
        {"cut in half", [] { const QByteArray z = goodZip(); return z.left(z.size() / 2); }},
        {"end record cut short", [] { const QByteArray z = goodZip(); return z.left(z.size() - 8); }},
        {"entry data missing, directory kept",
         [] { QByteArray z = goodZip(); return z.remove(40, 200); }},
        {"flipped byte in incompressible data (checksum)", [] { return withFlippedDataByte(1); }},
        {"flipped byte in deflated data", [] { return withFlippedDataByte(0); }},
        {"declared size 4 GiB", [] { return withDeclaredSize(0xffffffffu); }},
        {"declared size above 2 GiB", [] { return withDeclaredSize(0x80000001u); }},
        {"declared size above the entry limit", [] { return withDeclaredSize(600u * 1024 * 1024); }},
        {"declared size one byte short", [] { return withDeclaredSizeOffBy(-1); }},
        {"declared size one byte long", [] { return withDeclaredSizeOffBy(1); }},
        {"directory claims 65535 entries", [] { return withEndRecord(10, 0xffff, true); }},
        {"directory offset beyond the file", [] { return withEndRecord(16, 0x7fffffff, false); }},
        {"entry offset beyond the file", [] { return withFirstEntryOffset(0x7fffff00u); }},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ZipArchive read = readBytesWithinTenSeconds(c.bytes());
        EXPECT_TRUE(read.entries().empty());
        EXPECT_FALSE(read.errorString().isEmpty());
    }
}

TEST(ZipHostileArchive, TheUnpatchedArchiveReads)
{
    // The hostile cases above are mutations of this archive; it must read whole.
    const ZipArchive read = readBytesWithinTenSeconds(goodZip());
    EXPECT_TRUE(read.errorString().isEmpty());
    ASSERT_EQ(read.entries().size(), 2u);
    EXPECT_EQ(read.entryData("main.xml"), Compressible);
    EXPECT_EQ(read.entryData("embed/tex.png"), Incompressible);
}

TEST(ZipHostileArchive, MissingOrEmptyFileGivesNoEntries)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.homx");
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const QString& path : {dir.filePath("missing.homx"), empty, dir.path()}) {
        const ZipArchive read = readWithinTenSeconds([&] { return ZipArchive(path); });
        EXPECT_TRUE(read.entries().empty()) << path.toStdString();
        EXPECT_FALSE(read.errorString().isEmpty()) << path.toStdString();
    }
}

TEST(ZipHostileArchive, ZipBombsStopAtTheLimits)
{
    // Honest headers, real data: zeros deflate a thousandfold.
    ZipLimits small;
    small.maxEntrySize = 1024 * 1024;
    small.maxTotalSize = 2 * 1024 * 1024;
    const QByteArray oneBigEntry = zipOf({{"big", QByteArray(small.maxEntrySize + 1, '\0')}});
    const QByteArray manyEntries = zipOf({{"a", QByteArray(900 * 1024, '\0')},
                                          {"b", QByteArray(900 * 1024, '\0')},
                                          {"c", QByteArray(900 * 1024, '\0')}});
    const QByteArray withinLimits = zipOf({{"a", QByteArray(small.maxEntrySize, '\0')},
                                           {"b", QByteArray(900 * 1024, '\0')}});
    for (const QByteArray& bomb : {oneBigEntry, manyEntries}) {
        ASSERT_LT(bomb.size(), 20000);
        const ZipArchive read = readBytesWithinTenSeconds(bomb, small);
        EXPECT_TRUE(read.entries().empty());
        EXPECT_FALSE(read.errorString().isEmpty());
        EXPECT_EQ(readBytesWithinTenSeconds(bomb).entries().size(), bomb == oneBigEntry ? 1u : 3u);
    }
    EXPECT_EQ(readBytesWithinTenSeconds(withinLimits, small).entries().size(), 2u);
}
