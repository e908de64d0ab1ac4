#include "foundation/Files.h"
#include "support/ChildProcess.h"
#include "support/FileSizeLimit.h"
#include "support/PathSwapper.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(AppFilePath, IsProgramFolderWithForwardSlashesThenRelativePath)
{
    const QString expected = QDir(QCoreApplication::applicationDirPath()).absolutePath() + "/data/style.css";
    EXPECT_EQ(appFilePath("/data/style.css"), expected);
    EXPECT_EQ(appFilePath(QStringLiteral("/data/style.css")), expected);
    EXPECT_EQ(appFilePathLocal8("/data/style.css"), expected.toLocal8Bit().toStdString());
    EXPECT_EQ(appFilePathStd("/data/style.css"), expected.toLocal8Bit().toStdString());
}

TEST(AppFilePath, LowerCaseStateFolderNamesTheOneStateFolder)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).absolutePath();
    EXPECT_EQ(appFilePath("/appstate/usingid.txt"), folder + "/appState/usingid.txt");
    EXPECT_EQ(appFilePath("/appState/log.txt"), folder + "/appState/log.txt");
    // Only the leading folder is the state folder.
    EXPECT_EQ(appFilePath("/data/appstate/x"), folder + "/data/appstate/x");
}

TEST(ReadFileBytes, MissingFileIsEmpty)
{
    QTemporaryDir dir;
    EXPECT_TRUE(readFileBytes(dir.filePath("missing.bin")).isEmpty());
    EXPECT_FALSE(fileExists(dir.filePath("missing.bin")));
    EXPECT_TRUE(fileExists(dir.path()));
}

// Opening a named pipe waits for a writer that never comes; a device may never end.
TEST(ReadFileBytes, PipesAndDevicesAreNotRead)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.xml");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_TRUE(readFileBytes(pipe).isEmpty());
    EXPECT_TRUE(readFileBytes(QStringLiteral("/dev/zero")).isEmpty());
}

// A path swapped for a named pipe after the reader looked at it blocked the open, and with it
// the GUI thread. Every read ends, each with the file's bytes or nothing.
TEST(ReadFileBytes, APathSwappedForAPipeNeverBlocks)
{
    PathSwapper swapper("bytes");
    const ChildOutcome child = runInChild(nullptr, [&] {
        int wrong = 0;
        for (int i = 0; i < 20000; ++i) {
            const QByteArray read = readFileBytes(swapper.path());
            wrong += !read.isEmpty() && read != "bytes";
        }
        return wrong;
    }, 0, 30);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.result, 0);
}

TEST(WriteFileBytes, ReplacesTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    ASSERT_TRUE(writeFileBytes(QByteArray(10, 'a'), path));
    ASSERT_TRUE(writeFileBytes("xyz", path));
    EXPECT_EQ(readFileBytes(path), QByteArray("xyz"));
}

TEST(WriteFileBytes, FolderThatDoesNotExistIsReportedAndCreatesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("no/such/folder/f.bin");
    EXPECT_FALSE(writeFileBytes("data", path));
    EXPECT_FALSE(fileExists(dir.filePath("no")));
}

TEST(WriteFileBytes, FailingHalfwayKeepsTheOldFileWholeAndLeavesNoTemporary)
{
    // Large contents go to the disk at once; small ones wait in the file's buffer until the
    // end, where a failure once went unnoticed and a cut file took the old one's place.
    struct Case {
        rlim_t limit;
        int size;
    } cases[] = {{64 * 1024, 1024 * 1024}, {16, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        QTemporaryDir dir;
        const QString path = dir.filePath("design.homx");
        const QByteArray old(1000, 'o');
        ASSERT_TRUE(writeFileBytes(old, path));

        bool written = true;
        {
            FileSizeLimit limit(c.limit);
            written = writeFileBytes(QByteArray(c.size, 'n'), path);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(readFileBytes(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"design.homx"});
    }
}
