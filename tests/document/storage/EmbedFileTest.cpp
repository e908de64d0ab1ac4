#include "document/RecordingMirror.h"

#include "document/storage/EmbedFile.h"
#include "document/storage/ZipArchive.h"

#include <gtest/gtest.h>

namespace {

const QString kAbcPng = QStringLiteral("900150983cd24fb0d6963f7d28e17f72.png");

class EmbedFileTest : public ::testing::Test {
protected:
    void SetUp() override { manager().clear(); }
    void TearDown() override { manager().clear(); }
    static EmbedFileManager& manager() { return EmbedFileManager::instance(); }

    static QStringList savedNames()
    {
        ZipArchive archive;
        manager().saveToZip(archive);
        QStringList names;
        for (const ZipEntry& entry : archive.entries())
            names << entry.name;
        return names;
    }
};

TEST_F(EmbedFileTest, NamesFilesByDigestAndExtensionAsGiven)
{
    EXPECT_EQ(manager().addFile("abc", "png"), kAbcPng);
    EXPECT_EQ(manager().addFile("abc", "png"), kAbcPng);
    ASSERT_EQ(manager().files().size(), 1u);

    // The extension keeps its letter case, so the same bytes become a second file.
    EXPECT_EQ(manager().addFile("abc", "PNG"), QStringLiteral("900150983cd24fb0d6963f7d28e17f72.PNG"));
    EXPECT_EQ(manager().files().size(), 2u);
    EXPECT_EQ(manager().findFile(kAbcPng)->data, QByteArray("abc"));
    EXPECT_EQ(manager().findFile("900150983cd24fb0d6963f7d28e17f72"), nullptr);
}

TEST_F(EmbedFileTest, ExtensionsThatOpeningWouldDropAreRefused)
{
    for (const char* extension : {"", "tar.gz", "jpg_1", "../x", "abcdefghijklmnopq", "图"}) {
        EXPECT_EQ(manager().addFile("abc", QString::fromUtf8(extension)), QString()) << extension;
    }
    EXPECT_TRUE(manager().files().empty());
    EXPECT_EQ(manager().addFile("abc", "abcdefghijklmnop"), QStringLiteral("900150983cd24fb0d6963f7d28e17f72.abcdefghijklmnop"));
}

TEST_F(EmbedFileTest, SavesOnlyReferencedFilesInManagerOrder)
{
    const QString first = manager().addFile("first", "jpg");
    const QString unused = manager().addFile("unused", "png");
    const QString second = manager().addFile("second", "mesh");
    auto refSecond = manager().findFile(second)->createRef();
    auto refFirst = manager().findFile(first)->createRef();

    EXPECT_EQ(savedNames(), QStringList({"embed/" + first, "embed/" + second}));

    ZipArchive archive;
    manager().saveToZip(archive);
    EXPECT_EQ(archive.entries()[0].data, QByteArray("first"));

    // Dropping the last reference leaves the file out of the next save but in the manager.
    refFirst.reset();
    EXPECT_EQ(savedNames(), QStringList({"embed/" + second}));
    EXPECT_NE(manager().findFile(first), nullptr);
    EXPECT_NE(manager().findFile(unused), nullptr);
}

// A design whose files in use passed the bound could be saved but never opened again: a file
// that would take them beyond it is not embedded. Files no longer in use do not count.
TEST_F(EmbedFileTest, FilesBeyondTheBoundInUseAreRefused)
{
    const QString large = manager().addFile(QByteArray(int(EmbedFileManager::kMaxTotalBytes) - 1000, 'x'), "png");
    ASSERT_FALSE(large.isEmpty());
    const QString unused = manager().addFile(QByteArray(5000, 'u'), "png");
    ASSERT_FALSE(unused.isEmpty());
    auto held = manager().findFile(large)->createRef();
    EXPECT_TRUE(manager().hasRoomFor(1000));
    EXPECT_FALSE(manager().hasRoomFor(1001));
    EXPECT_TRUE(manager().addFile(QByteArray(2000, 'y'), "png").isEmpty());
    EXPECT_FALSE(manager().addFile(QByteArray(1000, 'z'), "png").isEmpty());
    // Bytes already in use need no more room.
    EXPECT_EQ(manager().addFile(manager().findFile(large)->data, "png"), large);
    EXPECT_EQ(manager().files().size(), 3u);
}

// References are released in any order, each leaving the others held.
TEST_F(EmbedFileTest, ReleasingReferencesInAnyOrderKeepsTheOthers)
{
    const std::vector<std::vector<int>> orders{{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 3, 0, 2}, {2, 0, 3, 1}};
    for (const std::vector<int>& order : orders) {
        manager().clear();
        EmbedFile* file = manager().findFile(manager().addFile("abc", "png"));
        std::vector<std::shared_ptr<EmbedFileRef>> refs;
        for (int i = 0; i < 4; ++i)
            refs.push_back(file->createRef());
        std::size_t held = refs.size();
        for (int i : order) {
            refs[i].reset();
            --held;
            EXPECT_EQ(file->refCount(), held);
            EXPECT_EQ(file->isReferenced(), held > 0);
            for (const auto& ref : refs)
                EXPECT_TRUE(!ref || ref->file == file);
        }
        // Taken again after all went, and detached by a clear as the first ones are.
        auto again = file->createRef();
        auto more = file->createRef();
        EXPECT_EQ(file->refCount(), 2u);
        manager().clear();
        EXPECT_EQ(again->file, nullptr);
        EXPECT_EQ(more->file, nullptr);
    }
}

TEST_F(EmbedFileTest, ReferenceOutlivingClearIsDetached)
{
    auto ref = manager().findFile(manager().addFile("abc", "png"))->createRef();
    auto copy = ref;
    manager().clear();

    EXPECT_TRUE(manager().files().empty());
    EXPECT_EQ(ref->file, nullptr);
    // Releasing after the clear must not write into the freed file (the sanitizer build
    // catches it if it does).
    ref.reset();
    copy.reset();
    EXPECT_TRUE(savedNames().isEmpty());
}

TEST_F(EmbedFileTest, LoadsOnlyWellFormedEmbedEntries)
{
    const QString tga = QStringLiteral("0cc175b9c0f1b6a831c399e269772661.tga");
    ZipArchive archive;
    archive.addEntry("main.xml", "<HomeDocument/>");
    archive.addEntry("embed/" + kAbcPng, "abc");
    archive.addEntry("Embed/" + tga, "x");
    archive.addEntry("embed/" + tga, "a");
    // Bytes that do not have the digest their name says are not taken under that name.
    archive.addEntry("embed/4a8a08f09d37b73795649038408b5f33.png", "zzz");
    archive.addEntry("embed/../x", "x");
    archive.addEntry("embed/../../etc/passwd", "x");
    // 300 bytes: digest, dot and an extension far beyond a short one.
    archive.addEntry("embed/" + kAbcPng.left(33) + QString(261, 'p'), "x");
    archive.addEntry("embed/sub/" + kAbcPng, "x");
    archive.addEntry("embed/900150983CD24FB0D6963F7D28E17F72.png", "x");
    archive.addEntry("embed/900150983cd24fb0d6963f7d28e17f72", "x");
    archive.addEntry("embed/900150983cd24fb0d6963f7d28e17f72.p/g", "x");

    manager().loadFromZip(ZipArchive::fromData(archive.toData()));

    ASSERT_EQ(manager().files().size(), 2u);
    EXPECT_EQ(manager().files()[0]->name, kAbcPng);
    EXPECT_EQ(manager().files()[1]->name, tga);
    EXPECT_EQ(manager().findFile(tga)->data, QByteArray("a"));
    EXPECT_EQ(manager().findFile("main.xml"), nullptr);
}

} // namespace

namespace {

TEST_F(EmbedFileTest, MirrorsEachFileAsItComesAndLetsItGoWithIt)
{
    RecordingMirror mirror;

    manager().addFile("abc", "png");
    manager().addFile("abc", "png");
    EXPECT_EQ(mirror.handled, 1);
    ZipArchive archive;
    archive.addEntry("embed/0cc175b9c0f1b6a831c399e269772661.tga", "a");
    archive.addEntry("embed/" + kAbcPng, "abc");
    archive.addEntry("embed/92eb5ffee6ae2fec3ad71c777531578f.mesh", "b");
    archive.addEntry("embed/4a8a08f09d37b73795649038408b5f33.png", "c");
    manager().loadFromZip(ZipArchive::fromData(archive.toData()));

    // A file a call, whatever a design holds; a file embedded already is not mirrored again.
    EXPECT_EQ(mirror.handled, 4);
    EXPECT_EQ(mirror.files.value(kAbcPng), QByteArray("abc"));
    EXPECT_EQ(mirror.files.value("0cc175b9c0f1b6a831c399e269772661.tga"), QByteArray("a"));
    EXPECT_EQ(mirror.files.value("4a8a08f09d37b73795649038408b5f33.png"), QByteArray("c"));

    // The newest goes first, from the manager and the mirror alike.
    ASSERT_TRUE(manager().removeLast());
    EXPECT_EQ(mirror.handled, 5);
    EXPECT_FALSE(mirror.files.contains("4a8a08f09d37b73795649038408b5f33.png"));
    EXPECT_EQ(manager().findFile("4a8a08f09d37b73795649038408b5f33.png"), nullptr);
    EXPECT_EQ(manager().files().size(), 3u);

    manager().clear();
    EXPECT_TRUE(mirror.files.isEmpty());
    EXPECT_FALSE(manager().removeLast());
}

} // namespace
