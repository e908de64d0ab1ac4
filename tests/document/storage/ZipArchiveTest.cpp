#include "document/ZipTestSupport.h"
#include "foundation/Files.h"
#include "support/FileSizeLimit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <minizip/zip.h>

namespace {

void expectSameEntries(const std::vector<ZipEntry>& actual, const std::vector<ZipEntry>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].name, expected[i].name) << "entry " << i;
        EXPECT_EQ(actual[i].data, expected[i].data) << "entry " << i;
    }
}

ZipArchive built(const std::vector<ZipEntry>& entries)
{
    ZipArchive archive;
    for (const ZipEntry& entry : entries)
        archive.addEntry(entry.name, entry.data);
    return archive;
}

const QByteArray kOlderDesign("an older design");

QByteArray allByteValues()
{
    QByteArray bytes;
    for (int i = 0; i < 256 * 4; ++i)
        bytes.append(static_cast<char>(i & 0xff));
    return bytes;
}

// Bytes in memory that count the reads reaching them: what a file opened unbuffered, as
// designs are, sees as system calls.
class CountingDevice : public QBuffer
{
public:
    int reads = 0;

protected:
    qint64 readData(char* data, qint64 size) override
    {
        ++reads;
        return QBuffer::readData(data, size);
    }
};

// Entries "e0", "e1", ... holding their number, stored as they are: minizip itself writes
// them, as deflating tens of thousands of entries would cost far more than reading them.
QByteArray storedEntries(int count)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("many.zip"));
    zipFile zip = zipOpen64(path.constData(), APPEND_STATUS_CREATE);
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "e" + QByteArray::number(i);
        const QByteArray data = QByteArray::number(i);
        zip_fileinfo info {};
        zipOpenNewFileInZip64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1);
        zipWriteInFileInZip(zip, data.constData(), static_cast<unsigned>(data.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ZipArchive, RoundTripKeepsEntriesInOrderWithTheirBytes)
{
    const std::vector<ZipEntry> cases[] = {
        {{"main.xml", "<HomeDocument/>"}, {"embed/a.png", randomBytes(70000, 1)}, {"readme", "x"}},
        {{"empty", {}}, {"also/empty", ""}, {"", "nameless"}, {"after", "data"}},
        {{"binary", allByteValues()}, {"nul", QByteArray(5000, '\0')}},
        {{QString::fromUtf8("材质/贴图 1.png"), "bytes"}, {QString::fromUtf8("Ünïcødé"), "ü"}},
        {{QString(300, 'n'), "long name"}},
        {{"embed/../x", "looks like a path, stays a name"}},
    };
    for (const auto& entries : cases) {
        const QByteArray bytes = built(entries).toData();
        ASSERT_FALSE(bytes.isEmpty());
        const ZipArchive read = readBytesWithinTenSeconds(bytes);
        EXPECT_TRUE(read.errorString().isEmpty()) << read.errorString().toStdString();
        expectSameEntries(read.entries(), entries);
        for (const ZipEntry& entry : entries) {
            EXPECT_TRUE(read.hasEntry(entry.name));
            EXPECT_EQ(read.entryData(entry.name), entry.data);
        }
    }
}

TEST(ZipArchive, ArchiveWithoutEntriesReadsAsNoEntries)
{
    const QByteArray bytes = ZipArchive().toData();
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(readBytesWithinTenSeconds(bytes).entries().empty());
}

TEST(ZipArchive, SavedFileReadsBackAndReplacesAnOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("design.homx");
    ASSERT_TRUE(writeFileBytes(kOlderDesign, path));

    const std::vector<ZipEntry> entries{{"main.xml", "<Home/>"}, {"embed/b.mesh", randomBytes(1000, 2)}};
    ASSERT_TRUE(built(entries).save(path));
    const ZipArchive read = readWithinTenSeconds([&] { return ZipArchive(path); });
    EXPECT_TRUE(read.errorString().isEmpty());
    expectSameEntries(read.entries(), entries);
}

// A name given twice would be looked up as one entry and read in order as another: such an
// archive is damaged, also when the two raw names differ only in what reading them drops (what
// follows a NUL) or replaces (bytes that are no UTF-8).
TEST(ZipArchive, ANameTwiceIsADamagedArchive)
{
    const struct {
        const char* why;
        QByteArray first;
        QByteArray second;
    } cases[] = {
        {"the same name", "main.xml", "main.xml"},
        {"equal up to a NUL", "main.xml", QByteArray("main.xml\0b", 10)},
        {"equal once bytes that are no UTF-8 are replaced", "embed/a\xff.png", "embed/a\xfe.png"},
    };
    for (const auto& c : cases) {
        // Written under names of the same lengths, which are then changed in every header.
        const QByteArray first = QByteArray(c.first.size(), 'x');
        const QByteArray second = QByteArray(c.second.size(), 'y');
        QByteArray bytes = zipOf({{QString::fromLatin1(first), "<Home/>"}, {QString::fromLatin1(second), "other"}});
        bytes.replace(first, c.first).replace(second, c.second);
        const ZipArchive read = readBytesWithinTenSeconds(bytes);
        EXPECT_TRUE(read.entries().empty()) << c.why;
        EXPECT_TRUE(read.errorString().contains("twice")) << c.why << ": " << read.errorString().toStdString();
    }
    // The writer makes no archive the reader refuses.
    EXPECT_TRUE(built({{"main.xml", "a"}, {"main.xml", "b"}}).toData().isEmpty());
    EXPECT_FALSE(built({{"main.xml", "a"}, {"Main.xml", "b"}}).toData().isEmpty());
}

TEST(ZipArchive, TakenBytesLeaveTheEntryEmptyAndAreNotShared)
{
    ZipArchive read = readBytesWithinTenSeconds(zipOf({{"main.xml", "<Home/>"}, {"b", "other"}}));
    QByteArray taken = read.takeEntryData("main.xml");
    EXPECT_EQ(taken, "<Home/>");
    EXPECT_TRUE(taken.isDetached()); // the only holder: changing it in place copies nothing
    EXPECT_TRUE(read.entryData("main.xml").isEmpty());
    EXPECT_TRUE(read.hasEntry("main.xml"));
    EXPECT_EQ(read.entryData("b"), "other");
    EXPECT_TRUE(read.takeEntryData("missing").isNull());
}

TEST(ZipArchive, LookupIsExactAndOnlyOverReadEntries)
{
    const ZipArchive read = readBytesWithinTenSeconds(zipOf({{"Main.xml", "x"}}));
    EXPECT_FALSE(read.hasEntry("main.xml"));
    EXPECT_TRUE(read.entryData("main.xml").isNull());

    ZipArchive building;
    building.addEntry("main.xml", "x");
    EXPECT_FALSE(building.hasEntry("main.xml"));
    EXPECT_TRUE(building.entryData("main.xml").isNull());
}

TEST(ZipArchive, UnwritableEntriesFailTheWholeSaveAndLeaveNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("design.homx");
    const std::vector<ZipEntry> cases[] = {
        {{"ok", "x"}, {QString(0x10000, 'n'), "name too long for the format"}},
        {{QString("nul") + QChar(0) + "inside", "x"}},
    };
    for (const auto& entries : cases) {
        EXPECT_TRUE(built(entries).toData().isEmpty());
        EXPECT_FALSE(built(entries).save(path));
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_FALSE(built({{"a", "b"}}).save(dir.filePath("no/such/folder/design.homx")));
}

// Headers are read a few bytes at a time, the directory twice: unbuffered, every entry took
// some two hundred reads of the file, and 100,000 empty entries over a minute.
TEST(ZipArchive, ManySmallEntriesTakeFewerReadsThanEntries)
{
    const int count = 20000;
    CountingDevice device;
    device.setData(storedEntries(count));
    ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    const ZipArchive read = ZipArchive::fromDevice(device);
    EXPECT_TRUE(read.errorString().isEmpty()) << read.errorString().toStdString();
    ASSERT_EQ(read.entries().size(), size_t(count));
    EXPECT_EQ(read.entryData("e" + QString::number(count - 1)), QByteArray::number(count - 1));
    EXPECT_LT(device.reads, count);
}

TEST(ZipArchive, ASaveThatRunsOutOfDiskFailsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("design.homx");
    ASSERT_TRUE(writeFileBytes(kOlderDesign, path));

    // Small archives stay in the file's write buffer until the commit: the last bytes are
    // the ones that do not fit.
    const std::vector<ZipEntry> cases[] = {
        {{"main.xml", "<Home/>"}},
        {{"main.xml", "<Home/>"}, {"embed/b.mesh", randomBytes(200000, 3)}},
    };
    for (const auto& entries : cases) {
        bool saved = true;
        {
            FileSizeLimit limit(64);
            saved = built(entries).save(path);
        }
        EXPECT_FALSE(saved);
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), kOlderDesign);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }
}
