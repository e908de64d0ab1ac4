/*
 * Checks a gate that runs an action depending on a marker file kept for each name in appState.
 * Once a marker holds a date, mode 1 runs again on another date, while modes 0 and 2 do not; 0
 * keeps the first date and 2 stores the new one. The day is an argument, so the tests cross
 * midnight without the clock, each in its own TempAppDir.
 */
#include "foundation/TempAppDir.h"
#include "widgets/RunOncePerDay.h"

#include <gtest/gtest.h>

namespace {
const QDate kDay(2018, 3, 7);

// Runs the counting action for name on day and tells whether it ran.
bool ranOn(const QDate& day, int mode, const char* name = "showAd")
{
    bool ran = false;
    runActionOncePerDay([&] { ran = true; }, name, mode, day);
    return ran;
}

QByteArray marker(const TempAppDir& app, const char* name = "showAd")
{
    return readFileBytes(app.path(QStringLiteral("/appState/%1_actionTime.dat").arg(name)));
}
} // namespace

TEST(RunActionOncePerDay, ModeOneRunsOncePerDayAndAgainAfterMidnight)
{
    TempAppDir app;
    EXPECT_TRUE(ranOn(kDay, 1));
    // The marker is three bytes, year, month and day: 0x12 is 18 for 2018, then 3 and 7.
    EXPECT_EQ(marker(app), QByteArray("\x12\x03\x07", 3));
    EXPECT_FALSE(ranOn(kDay, 1)) << "second call the same day";
    EXPECT_TRUE(ranOn(kDay.addDays(1), 1)) << "after midnight";
    EXPECT_EQ(marker(app), QByteArray("\x12\x03\x08", 3));
    // The stored marker is 18, 3, 8, so only the year byte tells this day from it.
    EXPECT_TRUE(ranOn(QDate(2019, 3, 8), 1)) << "same day and month a year later";
}

TEST(RunActionOncePerDay, ModeZeroRunsOnlyTheFirstTimeEver)
{
    TempAppDir app;
    EXPECT_TRUE(ranOn(kDay, 0));
    EXPECT_FALSE(ranOn(kDay.addDays(3), 0));
    EXPECT_EQ(marker(app), QByteArray("\x12\x03\x07", 3)) << "mode 0 leaves the first date";
}

TEST(RunActionOncePerDay, OtherModesNeverRunAfterTheFirstButStoreToday)
{
    TempAppDir app;
    EXPECT_TRUE(ranOn(kDay, 2));
    EXPECT_FALSE(ranOn(kDay.addDays(1), 2));
    EXPECT_EQ(marker(app), QByteArray("\x12\x03\x08", 3));
}

TEST(RunActionOncePerDay, EmptyOrForeignMarkerFiles)
{
    TempAppDir app;
    writeFileBytes(QByteArray(), app.path("/appState/showAd_actionTime.dat"));
    EXPECT_TRUE(ranOn(kDay, 0)) << "an empty marker counts as never run";
    // The first three bytes are today's date, so the length alone makes the marker foreign. The
    // explicit 4 keeps the trailing zero byte.
    writeFileBytes(QByteArray("\x12\x03\x07\x00", 4), app.path("/appState/showAd_actionTime.dat"));
    EXPECT_TRUE(ranOn(kDay, 1)) << "a marker of another length is no date of today";
    EXPECT_TRUE(ranOn(kDay, 1, "other")) << "each name has its own marker";
}

TEST(RunActionOncePerDay, UnwritableMarkerRunsAgainNextCall)
{
    TempAppDir app;
    // Without its folder the marker cannot be written, so no call leaves a trace for the next.
    QDir(app.dir.path()).rmdir(QStringLiteral("appState"));
    EXPECT_TRUE(ranOn(kDay, 1));
    EXPECT_TRUE(ranOn(kDay, 1));
}
