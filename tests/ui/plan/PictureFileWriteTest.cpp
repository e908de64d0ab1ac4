#include "support/FileSizeLimit.h"

#include "foundation/Files.h"
#include "ui/plan/PictureFileWrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

QImage somePicture()
{
    QImage picture(64, 48, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(200, 120, 40));
    return picture;
}

// Waits for the write's outcome, which comes through the event loop.
std::optional<PictureFileWrite::Outcome> outcomeOf(const QImage& picture, const QString& path)
{
    std::optional<PictureFileWrite::Outcome> outcome;
    PictureFileWrite write(picture, path, [&outcome](PictureFileWrite::Outcome told) { outcome = told; });
    if (!QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 60000))
        return std::nullopt;
    return outcome;
}

} // namespace

// What comes of a write, and what it leaves: the whole picture in place, or the folder as it
// was (the old file kept, no temporary file beside it).
TEST(PictureFileWriteTest, EachOutcomeIsToldAndAFailedWriteLeavesTheFolderAsItWas)
{
    struct Case {
        const char* what;
        QImage picture;
        const char* file;
        // The file size limit, standing in for a full disk; 0 for none.
        rlim_t diskBytes;
        PictureFileWrite::Outcome outcome;
    };
    const Case cases[] = {
        {"written", somePicture(), "plan.png", 0, PictureFileWrite::Outcome::Written},
        {"a folder that is not there", somePicture(), "missing/plan.png", 0, PictureFileWrite::Outcome::FileFailed},
        {"a full disk", somePicture(), "plan.png", 16, PictureFileWrite::Outcome::FileFailed},
        {"a picture the encoder refuses", QImage(), "plan.png", 0, PictureFileWrite::Outcome::EncodingFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(writeFileBytes("old", dir.filePath("plan.png")));
        std::optional<PictureFileWrite::Outcome> outcome;
        {
            std::unique_ptr<FileSizeLimit> disk(c.diskBytes != 0 ? new FileSizeLimit(c.diskBytes) : nullptr);
            outcome = outcomeOf(c.picture, dir.filePath(c.file));
        }
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(*outcome, c.outcome);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"plan.png"}));
        if (c.outcome == PictureFileWrite::Outcome::Written)
            EXPECT_EQ(QImage(dir.filePath("plan.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied), c.picture);
        else
            EXPECT_EQ(readFileBytes(dir.filePath("plan.png")), QByteArray("old"));
    }
}

// The one told may end the write; a write ended before its outcome came tells nothing, and its
// file is whole.
TEST(PictureFileWriteTest, TheOneToldMayEndTheWriteAndAnEndedWriteTellsNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int told = 0;
    std::unique_ptr<PictureFileWrite> write;
    write = std::make_unique<PictureFileWrite>(somePicture(), dir.filePath("first.png"),
                                               [&](PictureFileWrite::Outcome) {
                                                   ++told;
                                                   write.reset();
                                               });
    ASSERT_TRUE(QTest::qWaitFor([&write] { return !write; }, 60000));
    EXPECT_EQ(told, 1);

    write = std::make_unique<PictureFileWrite>(somePicture(), dir.filePath("second.png"),
                                               [&told](PictureFileWrite::Outcome) { ++told; });
    // Ended once the worker has put its outcome: whatever it posted is in the queue now.
    write.reset();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(QImage(dir.filePath("second.png")).size(), somePicture().size());
}
