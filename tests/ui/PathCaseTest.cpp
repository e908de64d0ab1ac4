/*
 * Tests a look-up that takes a path in any letter case and returns it as spelled on disk, or an
 * empty string if a folder or the file is not found. Real files in temporary folders serve as the
 * data.
 */
#include "ui/PathCase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not the
// calling test.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(PathCase, FindsTheRealNameOfEachFolderAndTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("My Designs/Flat B")));
    const QString real = dir.path() + QStringLiteral("/My Designs/Flat B/Kitchen.homx");
    touch(real);

    EXPECT_EQ(findPathIgnoringCase(dir.path() + QStringLiteral("/my designs/flat b/kitchen.homx")), real);
    EXPECT_EQ(findPathIgnoringCase(real), real);
    EXPECT_TRUE(findPathIgnoringCase(dir.path() + QStringLiteral("/my designs/flat c/kitchen.homx")).isEmpty());
    EXPECT_TRUE(findPathIgnoringCase(dir.path() + QStringLiteral("/my designs/flat b/kitchen2.homx")).isEmpty());
    EXPECT_TRUE(findPathIgnoringCase(QString()).isEmpty());
}

// Needs a file system that tells case apart; otherwise "a" and "A" would be one folder and the
// second mkdir would fail.
TEST(PathCase, AnExactNameWinsOverOneDifferingInCase)
{
    QTemporaryDir dir;
    touch(dir.path() + QStringLiteral("/Plan.homx"));
    touch(dir.path() + QStringLiteral("/plan.HOMX"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("A")));
    touch(dir.path() + QStringLiteral("/A/x.homx"));

    EXPECT_EQ(findPathIgnoringCase(dir.path() + QStringLiteral("/plan.HOMX")), dir.path() + QStringLiteral("/plan.HOMX"));
    // The exact folder "a" holds no such file; the search does not try its twin.
    EXPECT_TRUE(findPathIgnoringCase(dir.path() + QStringLiteral("/a/X.homx")).isEmpty());
    EXPECT_EQ(findPathIgnoringCase(dir.path() + QStringLiteral("/A/X.homx")), dir.path() + QStringLiteral("/A/x.homx"));
}
