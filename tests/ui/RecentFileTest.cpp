/*
 * Exercises a RecentFile from both ends: paths go in through add() or a written list file, and the
 * results are read back from the file's bytes, the list in memory and the menu. fillMenu() puts
 * the entries behind a separator whose data is kMarkerData, and the fixture finds them by that
 * marker, so whatever the menu held before it stays out of the checks. File and list run oldest
 * first, the menu newest first.
 */
#include "ui/RecentFile.h"

#include "foundation/Files.h"
#include "foundation/TempAppDir.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// appDir comes first so that it is constructed before recentFile and destroyed after it.
struct RecentFixture : ::testing::Test {
    TempAppDir appDir;
    RecentFile recentFile;
    RecentFile* recent = &recentFile;
    QMenu menu;

    void SetUp() override
    {
        QDir().mkpath(QFileInfo(RecentFile::filePath()).path());
        menu.addAction(QStringLiteral("退出"));
    }
    QStringList entriesAfterMarker() const
    {
        QStringList texts;
        bool after = false;
        for (QAction* a : menu.actions()) {
            if (after)
                texts << a->text();
            // Tested after the append above, so the marker's own text never lands in the result.
            if (a->data().toInt() == RecentFile::kMarkerData)
                after = true;
        }
        return texts;
    }
    int markerCount() const
    {
        int n = 0;
        for (QAction* a : menu.actions())
            n += a->isSeparator() && a->data().toInt() == RecentFile::kMarkerData;
        return n;
    }
};

} // namespace

TEST_F(RecentFixture, EmptyListShowsOneDisabledEntryAfterTheMarker)
{
    recent->fillMenu(&menu);
    // The second fill has to replace the first; otherwise there would be two markers.
    recent->fillMenu(&menu);
    EXPECT_EQ(markerCount(), 1);
    ASSERT_EQ(entriesAfterMarker(), QStringList{QStringLiteral("(Empty)")});
    EXPECT_FALSE(menu.actions().last()->isEnabled());
    EXPECT_EQ(menu.actions().first()->text(), QStringLiteral("退出"));
}

TEST_F(RecentFixture, FileHoldsLowerCasedPathsOldestFirstWithoutATrailingLineEnd)
{
    recent->add(QStringLiteral("/home/Ann/Flat.homx"));
    recent->add(QStringLiteral("/tmp/b.homx"));
    recent->add(QStringLiteral("/HOME/ann/flat.HOMX")); // the same entry again moves to the end

    // The third path lower-cases to the first one, so two entries remain, with CR LF between them
    // only.
    EXPECT_EQ(readFileBytes(RecentFile::filePath()), QByteArray("/tmp/b.homx\r\n/home/ann/flat.homx"));
}

TEST_F(RecentFixture, LoadKeepsEmptyPartsAndAMissingFileKeepsTheList)
{
    // The two adjacent line ends enclose an empty part, which counts as an entry: three in all.
    // The last name is UTF-8.
    writeFileBytes(QByteArray("/a.homx\r\n\r\n/\xe5\xae\xb6.homx"), RecentFile::filePath());
    recent->load();
    EXPECT_EQ(recent->list(), (QStringList{QStringLiteral("/a.homx"), QString(), QStringLiteral("/家.homx")}));

    QFile::remove(RecentFile::filePath());
    recent->load();
    EXPECT_EQ(recent->list().size(), 3);
}

TEST_F(RecentFixture, FiftyFirstFileDropsTheOldestAndTheMenuShowsTheTenNewest)
{
    for (int i = 1; i <= 51; ++i)
        recent->add(QStringLiteral("/d/%1.homx").arg(i));

    EXPECT_EQ(recent->list().size(), 50);
    EXPECT_EQ(recent->list().first(), QStringLiteral("/d/2.homx"));
    EXPECT_EQ(QString::fromUtf8(readFileBytes(RecentFile::filePath())).split(QStringLiteral("\r\n")).size(), 50);

    recent->fillMenu(&menu);
    const QStringList shown = entriesAfterMarker();
    // Ten entries from 51 down end at 42.
    ASSERT_EQ(shown.size(), 10);
    EXPECT_EQ(shown.first(), QStringLiteral("/d/51.homx"));
    EXPECT_EQ(shown.last(), QStringLiteral("/d/42.homx"));

    recent->add(QStringLiteral("/d/52.homx"));
    recent->fillMenu(&menu);
    EXPECT_EQ(markerCount(), 1);
    EXPECT_EQ(entriesAfterMarker().first(), QStringLiteral("/d/52.homx"));
    EXPECT_EQ(entriesAfterMarker().size(), 10);
}

TEST_F(RecentFixture, ChoosingAnEntryCallsTheOpenHandlerWithItsPath)
{
    QStringList opened;
    recent->openHandler = [&](const QString& path) { opened << path; };
    recent->add(QStringLiteral("/d/one.homx"));
    recent->add(QStringLiteral("/d/two.homx"));
    recent->fillMenu(&menu);

    // Newest first puts "two" on top, so the last action is "one".
    menu.actions().last()->trigger();

    EXPECT_EQ(opened, QStringList{QStringLiteral("/d/one.homx")});
}

TEST_F(RecentFixture, APathHoldingAnAmpersandShowsWholeAndOpensItself)
{
    QStringList opened;
    recent->openHandler = [&](const QString& path) { opened << path; };
    const QString path = QStringLiteral("/d/厨房&餐厅 && more.homx");
    recent->add(path);
    recent->fillMenu(&menu);

    // QAction derives iconText() from text() by dropping mnemonic marks, so it equals the path
    // only if each ampersand was doubled in the entry's text.
    QAction* entry = menu.actions().last();
    // What the menu draws: the text without its shortcut marks.
    EXPECT_EQ(entry->iconText(), path);
    entry->trigger();
    EXPECT_EQ(opened, QStringList{path});
}
