#include "plan2d/PlanFixture.h"
#include "plan2d/PlanSamples.h"
#include "support/ChildProcess.h"
#include "support/FileSizeLimit.h"
#include "support/OneUnitSlices.h"
#include "support/MessageBoxAnswer.h"

#include "exchange/IExportManager.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/Files.h"
#include "foundation/TickSlices.h"
#include "ui/plan/PlanExport.h"
#include "widgets/PlainText.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace PlanSamples;

namespace {

// The box that came up: shown, of the kind, with the text and no title.
void expectBox(const MessageBoxAnswer& answer, QMessageBox::Icon icon, const QString& text)
{
    EXPECT_TRUE(answer.seen().shown);
    EXPECT_EQ(answer.seen().icon, icon);
    EXPECT_TRUE(answer.seen().title.isEmpty());
    EXPECT_EQ(answer.seen().text, text);
}

// How long an export may take, which only a fault reaches: the box that ends one is answered
// for as long, as it comes only once the picture is written.
constexpr int kExportMs = 60000;

bool isBusyCursorShown()
{
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
}

class PlanExportTest : public PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        ServiceRegistry::instance()->registerService(&exports, IExportManager::kServiceId);
        ASSERT_TRUE(dir.isValid());
    }

    // Exports the plan's picture to the file as the program runs it: a slice at each tick,
    // its end told on a tick or by the event loop. Whether it ended.
    static bool exportEnded(const QString& path)
    {
        bool ended = false;
        PlanExport::saveImage(path, [&ended] { ended = true; });
        return QTest::qWaitFor(
            [&ended] {
                DeferredCallQueue::run();
                return ended;
            },
            kExportMs);
    }
    void exportImage(const QString& path) { ASSERT_TRUE(exportEnded(path)); }

    // Answers the next file dialog: chooses the file (or cancels with an empty name).
    void answerFileDialog(const QString& file, QString* title = nullptr)
    {
        QTimer::singleShot(20, [this, file, title] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                answerFileDialog(file, title);
                return;
            }
            if (title)
                *title = dialog->windowTitle();
            if (file.isEmpty()) {
                dialog->reject();
            } else {
                // Typed as a user would: selectFile leaves a focused name box alone.
                dialog->setDirectory(QFileInfo(file).path());
                if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(QFileInfo(file).fileName());
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
    }

    IExportManager exports;
    QTemporaryDir dir;
};

} // namespace

TEST_F(PlanExportTest, APlanIsWrittenAtSeventyPixelsAMetreAndNothingIsSaid)
{
    addWall(Vector2(0, 0), Vector2(6, 0));
    const QString path = dir.filePath("plan.png");
    MessageBoxAnswer answer(300);
    exportImage(path);
    const QImage written(path);
    ASSERT_FALSE(written.isNull());
    // 6 m by the wall's 0.24 m, a pixel of background and 20 transparent ones around.
    EXPECT_NEAR(written.width(), 6 * 70 + 42, 1);
    EXPECT_NEAR(written.height(), 0.24 * 70 + 42, 1);
    QApplication::processEvents();
    EXPECT_FALSE(answer.seen().shown);
    EXPECT_FALSE(isBusyCursorShown());
}

TEST_F(PlanExportTest, AnEmptyPlanWritesNothingAndSaysNothing)
{
    // A deleted item is no part of the plan shown.
    addWall(Vector2(0, 0), Vector2(6, 0))->setAlive(false);
    const QString path = dir.filePath("plan.png");
    MessageBoxAnswer answer(300);
    exportImage(path);
    QTest::qWait(400);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(answer.seen().shown);
    EXPECT_FALSE(isBusyCursorShown());
}

// Two pillars 330 m apart took 4.47 GB and 54 s in one step, and 460 m would have taken 8 GB;
// past 32,767 pixels the picture was refused as a file that could not be written. A plan of any
// extent gives a picture within 16,384 pixels a side and 128 MiB, drawn smaller, and the user is
// told at what scale.
TEST_F(PlanExportTest, APlanTooLargeForAPictureIsDrawnSmallerAndTheUserToldAtWhatScale)
{
    for (const double far : {330.0, 10000.0}) {
        SCOPED_TRACE(far);
        HomeDocument::current()->clear();
        HomeDocument::current()->createDefaults();
        addPillar({0, 0});
        addPillar({float(far), float(far)});
        QDir().mkpath(QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS));
        const QString path = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/plan_export_far_%1.png").arg(far);
        MessageBoxAnswer answer(kExportMs);
        exportImage(path);

        const QImage written(path);
        ASSERT_FALSE(written.isNull());
        EXPECT_LE(written.width(), 16384);
        EXPECT_LE(written.height(), 16384);
        EXPECT_LE(double(written.width()) * written.height() * 4, 128.0 * 1024 * 1024);
        // Both pillars drawn, in opposite corners of the plan.
        const QRect plan = written.rect().adjusted(20, 20, -20, -20);
        const auto inkNear = [&written](const QRect& corner) {
            for (int y = corner.top(); y <= corner.bottom(); ++y)
                for (int x = corner.left(); x <= corner.right(); ++x)
                    if (qRed(written.pixel(x, y)) > 60)
                        return true;
            return false;
        };
        EXPECT_TRUE(inkNear(QRect(plan.left(), plan.bottom() - 12, 12, 12))) << "the pillar at the origin";
        EXPECT_TRUE(inkNear(QRect(plan.right() - 12, plan.top(), 12, 12))) << "the far pillar";

        ASSERT_TRUE(answer.seen().shown);
        EXPECT_EQ(answer.seen().icon, QMessageBox::Information);
        const QRegularExpressionMatch said =
            QRegularExpression(QStringLiteral("^平面图太大，图片已缩小为每米 ([0-9.]+) 像素（原为每米 70 像素），共 "
                                              "([0-9]+) × ([0-9]+) 像素$"))
                .match(answer.seen().text);
        ASSERT_TRUE(said.hasMatch()) << answer.seen().text.toStdString();
        // The scale the picture was drawn at: the plan, the pillars' 0.4 m on top of their
        // distance, across the picture's width but for its margins and border.
        const double drawn = (written.width() - 42) / (far + 0.4);
        EXPECT_NEAR(said.captured(1).toDouble(), drawn, drawn * 0.01);
        EXPECT_EQ(said.captured(2).toInt(), written.width());
        EXPECT_EQ(said.captured(3).toInt(), written.height());
    }
}

// The picture and its writing take no more memory than the picture's bound allows (the plan
// of 330 m took 4.47 GB), and a picture whose memory cannot be had is told as such, not as a
// file that cannot be written.
TEST_F(PlanExportTest, APictureTakesTheMemoryOfItsBoundAndOneThatCannotHaveItIsToldSo)
{
    if (!addressSpaceLimitUsable())
        GTEST_SKIP() << "the address-space limit cannot be used under AddressSanitizer";
    addPillar({0, 0});
    const QString path = dir.filePath("far.png");
    const QString refusedPath = dir.filePath("refused.png");
    // The program's code, fonts, styles, boxes and picture writer, brought in before the body.
    const auto warmUp = [&] {
        MessageBoxAnswer answer(kExportMs);
        exportEnded(dir.filePath("warm.png"));
        showPlainMessage(nullptr, QMessageBox::Critical, QString(), QStringLiteral("warm up"));
        addPillar({330, 330});
    };
    const ChildOutcome written = runInChild(warmUp, [&] {
        MessageBoxAnswer answer(kExportMs);
        return exportEnded(path) && !QImage(path).isNull() ? 0 : 1;
    }, 1L << 30);
    EXPECT_TRUE(written.finished);
    EXPECT_EQ(written.result, 0);
    // The picture's 128 MiB and less than as much again.
    EXPECT_LT(written.peakGrowthKb, 256 * 1024) << written.peakGrowthKb;

    const ChildOutcome refused = runInChild(warmUp, [&] {
        MessageBoxAnswer answer(kExportMs);
        const bool ended = exportEnded(refusedPath);
        const bool told = answer.seen().text == QStringLiteral("内存不足，无法生成图片");
        return ended && told && !QFile::exists(refusedPath) ? 0 : 1;
    }, 64L << 20);
    EXPECT_TRUE(refused.finished);
    EXPECT_EQ(refused.result, 0);
}

// The program's end waits for the picture being written: the file is whole and no temporary
// one is left beside it.
TEST_F(PlanExportTest, TheProgramsEndWaitsForThePictureBeingWritten)
{
    addPillar({0, 0});
    addPillar({330, 330});
    const QString path = dir.filePath("far.png");
    const ChildOutcome child = runInChild({}, [&] {
        PlanExport::saveImage(path);
        // The picture made and handed to the worker, which encodes it for a second or more.
        while (TickSlices::isWorking())
            DeferredCallQueue::run();
        DeferredCallQueue::run();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        return !QImage(path).isNull() && QDir(dir.path()).entryList(QDir::Files) == QStringList({"far.png"}) ? 0 : 1;
    });
    EXPECT_TRUE(child.finished);
    EXPECT_EQ(child.result, 0);
}

// The picture is made over the ticks, the user's input held behind the busy cursor, and the
// picture written on a worker thread: the event loop runs all the while.
TEST_F(PlanExportTest, ThePictureIsMadeAcrossTicksBehindTheBusyCursor)
{
    const OneUnitSlices oneUnitASlice;
    for (int i = 0; i < 40; ++i)
        addPillar({float(i), 0});
    bool ended = false;
    PlanExport::saveImage(dir.filePath("plan.png"), [&ended] { ended = true; });
    int ticks = 0;
    bool busy = true;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!ended) {
                busy = busy && isBusyCursorShown();
                DeferredCallQueue::run();
                ++ticks;
            }
            return ended;
        },
        60000));
    EXPECT_TRUE(busy);
    EXPECT_GT(ticks, 40 * 2) << "a unit for each pillar measured and drawn";
    EXPECT_FALSE(isBusyCursorShown());
    EXPECT_FALSE(QImage(dir.filePath("plan.png")).isNull());
}

// Where the file cannot be written, the box says so and no file or temporary one is left; the
// old file stays as it was.
TEST_F(PlanExportTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept)
{
    addWall(Vector2(0, 0), Vector2(6, 0));
    {
        const QString path = dir.filePath("missing/plan.png");
        MessageBoxAnswer answer(kExportMs);
        exportImage(path);
        expectBox(answer, QMessageBox::Critical, QStringLiteral("图片保存失败，无法写入该文件"));
        EXPECT_FALSE(QFile::exists(path));
    }
    // A full disk, made by a file size limit: the picture was once reported as written and
    // left cut.
    const QString path = dir.filePath("plan.png");
    ASSERT_TRUE(writeFileBytes("old", path));
    MessageBoxAnswer answer(kExportMs);
    {
        FileSizeLimit limit(16); // below the smallest PNG
        exportImage(path);
    }
    expectBox(answer, QMessageBox::Critical, QStringLiteral("图片保存失败，无法写入该文件"));
    EXPECT_EQ(readFileBytes(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"plan.png"}));
    EXPECT_FALSE(isBusyCursorShown());
}

// Closing the design while its picture is written: what comes of it (here a file that cannot
// be written) is logged, no box shown over the closing program.
TEST_F(PlanExportTest, ADesignClosedDuringTheExportShowsNoBox)
{
    addWall(Vector2(0, 0), Vector2(6, 0));
    MessageBoxAnswer answer(300);
    bool ended = false;
    PlanExport::saveImage(dir.filePath("missing/plan.png"), [&ended] { ended = true; });
    // The picture made and handed to the worker; its outcome comes through the event loop.
    while (TickSlices::isWorking())
        DeferredCallQueue::run();
    DeferredCallQueue::run();
    ASSERT_FALSE(ended);
    HomeDocument::current()->clear();
    ASSERT_TRUE(QTest::qWaitFor([&ended] { return ended; }, 60000));
    QTest::qWait(400);
    EXPECT_FALSE(answer.seen().shown);
    EXPECT_FALSE(isBusyCursorShown());
}

TEST_F(PlanExportTest, DxfThatCannotBeOpenedShowsTheBox)
{
    MessageBoxAnswer answer;
    PlanExport::saveDxf(dir.filePath("missing/plan.dxf"));
    expectBox(answer, QMessageBox::Critical, QStringLiteral("导出文件失败，可能文件被其它程序打开"));
}

TEST_F(PlanExportTest, DxfDialogWritesTheChosenFileAndCancelWritesNone)
{
    addWall(Vector2(0, 0), Vector2(6, 0));
    QString title;
    answerFileDialog(dir.filePath("chosen"), &title);
    PlanExport::exportDxf();
    EXPECT_EQ(title, QStringLiteral("导出CAD dxf文件"));
    EXPECT_TRUE(QFile::exists(dir.filePath("chosen.dxf")));

    answerFileDialog(QString());
    PlanExport::exportDxf();
    answerFileDialog(QString());
    PlanExport::exportImage();
    EXPECT_FALSE(isBusyCursorShown());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"chosen.dxf"}));
}

// The dialog hands the file to the export and returns: the picture replaces the file once made.
TEST_F(PlanExportTest, ImageDialogReplacesAnExistingFile)
{
    addWall(Vector2(0, 0), Vector2(6, 0));
    const QString path = dir.filePath("plan.png");
    ASSERT_TRUE(writeFileBytes("old", path));
    answerFileDialog(path);
    PlanExport::exportImage();
    EXPECT_TRUE(isBusyCursorShown());
    ASSERT_TRUE(QTest::qWaitFor(
        [&path] {
            DeferredCallQueue::run();
            return !QImage(path).isNull() && !isBusyCursorShown();
        },
        60000));
}

// A room with its door and window, kept for a look: the plan's pixels all painted, the margin
// transparent.
TEST_F(PlanExportTest, ARoomsPictureFillsThePlanAndLeavesTheMarginClear)
{
    addSmallPlan();
    QDir().mkpath(QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS));
    const QString path = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS "/plan_export.png");
    QFile::remove(path);
    exportImage(path);
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    const QRect plan = image.rect().adjusted(20, 20, -20, -20);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), plan.contains(x, y) ? 255 : 0) << x << "," << y;
}

TEST_F(PlanExportTest, DxfThatLeavesOutAFarWallSaysSo)
{
    addWall(Vector2(0, 0), Vector2(4, 0));
    addWall(Vector2(3e35f, 0), Vector2(3.00001e35f, 0));
    const QString path = dir.filePath("plan.dxf");
    MessageBoxAnswer answer;
    PlanExport::saveDxf(path);
    expectBox(answer, QMessageBox::Warning, QStringLiteral("部分墙体、柱子或物体的坐标超出范围，未导出"));
    EXPECT_TRUE(QFile::exists(path));
}
