// Archives from outside (design files, downloads) must never hang, crash or exhaust memory
// the reader: each of these gives an archive without entries and a reason.
#include "document/ZipTestSupport.h"
#include "foundation/Files.h"
#include "support/ChildProcess.h"
#include "support/PathSwapper.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>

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

namespace {

// The two central entries of goodZip in the other order.
QByteArray withEntriesSwapped()
{
    QByteArray bytes = goodZip();
    const int first = bytes.indexOf(CentralHeader);
    const int second = bytes.indexOf(CentralHeader, first + 1);
    const int end = bytes.lastIndexOf(EndOfDirectory);
    const QByteArray a = bytes.mid(first, second - first);
    const QByteArray b = bytes.mid(second, end - second);
    bytes.replace(first, end - first, b + a);
    return bytes;
}

// goodZip with its first entry damaged and the second declaring, in both headers, a size that
// takes the archive past the total limit of `limits`.
QByteArray damagedThenTooLarge(quint32 secondSize)
{
    QByteArray bytes = withFlippedDataByte(0);
    putLe32(bytes, bytes.indexOf(LocalHeader, 1) + 22, secondSize);
    putLe32(bytes, bytes.indexOf(CentralHeader, bytes.indexOf(CentralHeader) + 1) + 24, secondSize);
    return bytes;
}

// Reads the bytes in a child process; 0 when refused with a reason.
int refusedInChild(const QByteArray& bytes, const ZipLimits& limits = {})
{
    const ZipArchive read = ZipArchive::fromData(bytes, limits);
    return read.entries().empty() && !read.errorString().isEmpty() ? 0 : 1;
}

void warmUpReader()
{
    ZipArchive::fromData(goodZip());
}

} // namespace

// Entries are grown as they inflate: a 123-byte archive whose entry declares 500 MiB is
// refused without the reader ever holding more than it inflated, also when the process may
// not map that much (a container's address-space limit), where reserving the declared size
// used to end in bad_alloc and an abort.
TEST(ZipHostileArchive, DeclaredSizeIsOnlyABound)
{
    const QByteArray bytes = hostileFile("zip_declared_500MiB.zip");
    ASSERT_EQ(bytes.size(), 123);
    ZipLimits noRatio; // so that the inflating itself is what refuses
    noRatio.maxRatio = std::numeric_limits<qint64>::max();
    for (const ZipLimits& limits : {ZipLimits{}, noRatio}) {
        const ZipArchive read = readBytesWithinTenSeconds(bytes, limits);
        EXPECT_TRUE(read.entries().empty());
        EXPECT_FALSE(read.errorString().isEmpty());

        const ChildOutcome child = runInChild(warmUpReader, [&] { return refusedInChild(bytes, limits); });
        ASSERT_TRUE(child.finished);
        EXPECT_EQ(child.result, 0);
        EXPECT_LT(child.peakGrowthKb, 4 * 1024);
        std::printf("peak memory growth reading the 500 MiB declaration (ratio %s): %ld KiB\n",
                    limits.maxRatio == noRatio.maxRatio ? "off" : "on", child.peakGrowthKb);
        if (addressSpaceLimitUsable()) {
            const ChildOutcome limited = runInChild(
                warmUpReader, [&] { return refusedInChild(bytes, limits); }, 64L * 1024 * 1024);
            ASSERT_TRUE(limited.finished);
            EXPECT_EQ(limited.result, 0);
        }
    }
}

// A directory that points 200 times at one 16 MiB entry (27 KB in all) would be inflated
// entry by entry until the total limit; it is refused from the directory alone.
TEST(ZipHostileArchive, OverlappingEntriesAreRefusedBeforeInflating)
{
    const QByteArray bytes = hostileFile("overlap_200x16MiB.zip");
    ASSERT_LT(bytes.size(), 30000);
    const ZipArchive read = readBytesWithinTenSeconds(bytes);
    EXPECT_TRUE(read.entries().empty());
    EXPECT_FALSE(read.errorString().isEmpty());

    const ChildOutcome child = runInChild(warmUpReader, [&] { return refusedInChild(bytes); });
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.result, 0);
    EXPECT_LT(child.peakGrowthKb, 4 * 1024);
    std::printf("peak memory growth reading 200 overlapping entries: %ld KiB\n", child.peakGrowthKb);

    // Also when the entries' sizes fit the limits and only their places give them away.
    ZipLimits roomy;
    roomy.maxTotalSize = std::numeric_limits<qint64>::max();
    roomy.maxRatio = std::numeric_limits<qint64>::max();
    const ZipArchive placed = readBytesWithinTenSeconds(bytes, roomy);
    EXPECT_TRUE(placed.entries().empty());
    EXPECT_TRUE(placed.errorString().contains("overlap")) << placed.errorString().toStdString();
}

TEST(ZipHostileArchive, EntriesOutOfOrderAreRefused)
{
    const ZipArchive read = readBytesWithinTenSeconds(withEntriesSwapped());
    EXPECT_TRUE(read.entries().empty());
    EXPECT_TRUE(read.errorString().contains("out of order")) << read.errorString().toStdString();
}

// The sum of the declared sizes is checked before the first entry is inflated: the damage
// of the first entry is never reached.
TEST(ZipHostileArchive, DeclaredTotalIsCheckedFirst)
{
    ZipLimits limits;
    limits.maxTotalSize = 1024 * 1024;
    const ZipArchive read = readBytesWithinTenSeconds(damagedThenTooLarge(2 * 1024 * 1024), limits);
    EXPECT_TRUE(read.entries().empty());
    EXPECT_TRUE(read.errorString().contains("unpacks beyond")) << read.errorString().toStdString();
}

// Zeros deflate about a thousandfold; real textures, models and designs far less.
TEST(ZipHostileArchive, RatioBeyondRealDataIsRefusedPastAFewMegabytes)
{
    const int fewMegabytes = 4 * 1024 * 1024;
    QByteArray varied;
    for (int i = 0; varied.size() < fewMegabytes + 1024; ++i)
        varied += "<HomeWall saveId=\"" + QByteArray::number(i) + "\" thickness=\"0.2\"/>\n";
    const struct {
        const char* what;
        QByteArray data;
        bool refused;
    } cases[] = {
        {"zeros past the ratio-free size", QByteArray(fewMegabytes + 1024, '\0'), true},
        {"zeros within the ratio-free size", QByteArray(fewMegabytes - 1024, '\0'), false},
        {"design text past the ratio-free size", varied, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ZipArchive read = readBytesWithinTenSeconds(zipOf({{"embed/a.png", c.data}}));
        EXPECT_EQ(read.entries().empty(), c.refused) << read.errorString().toStdString();
    }
}

TEST(ZipHostileArchive, NamedEntriesHaveTheirOwnLimit)
{
    ZipLimits limits;
    limits.maxSizeByName.insert(QStringLiteral("main.xml"), 10);
    const QByteArray eleven(11, 'x');
    EXPECT_TRUE(readBytesWithinTenSeconds(zipOf({{"main.xml", eleven}}), limits).entries().empty());
    EXPECT_EQ(readBytesWithinTenSeconds(zipOf({{"embed/a.png", eleven}}), limits).entries().size(), 1u);
}

// Opening a named pipe blocks until a writer comes, which never happens.
TEST(ZipHostileArchive, APipeIsRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString pipePath = dir.filePath("design.homx");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipePath).constData(), 0600), 0);
    const ZipArchive read = readWithinTenSeconds([&] { return ZipArchive(pipePath); });
    EXPECT_TRUE(read.entries().empty());
    EXPECT_TRUE(read.errorString().contains("not a regular file")) << read.errorString().toStdString();
}

// A design path swapped for a named pipe between a look at the path and the open blocked the
// GUI thread. Every read ends, with the archive's entries or without any.
TEST(ZipHostileArchive, APathSwappedForAPipeNeverBlocks)
{
    PathSwapper swapper(goodZip());
    const ChildOutcome child = runInChild(nullptr, [&] {
        int wrong = 0;
        for (int i = 0; i < 20000; ++i) {
            const ZipArchive read(swapper.path());
            wrong += !read.entries().empty() && read.entries().size() != 2;
        }
        return wrong;
    }, 0, 30);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.result, 0);
}
