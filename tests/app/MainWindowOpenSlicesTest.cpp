#include "MainWindowFixture.h"

#include "document/home/HomeDesignLayer.h"
#include "plan2d/IObjectEditor.h"
#include "foundation/SignalSaferGroup.h"
#include "foundation/TickSlices.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTest>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace {

// A design of pillars in a file, opened in slices of one unit each: the slices' clock moves
// past a slice's longest time at every reading, so that the open spreads over as many ticks
// as it has units and the test meets the design half made.
struct MainWindowOpenSlices : MainWindowFixture {
    static constexpr int kPillars = 40;

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        file = appDir.path("/pillars.homx");
        for (int i = 0; i < kPillars; ++i)
            document()->addEntity(new HomePillar);
        ASSERT_TRUE(document()->save(file));
        document()->clear();
        document()->createDefaults();
        TickSlices::setClock([this] {
            now += std::chrono::milliseconds(600);
            return now;
        });
    }
    void TearDown() override
    {
        TickSlices::setClock({});
        MainWindowFixture::TearDown();
    }
    // Runs the event loop until the open has made some of the design's entities, and no more.
    void runUntilHalfMade()
    {
        QDeadlineTimer deadline(60000);
        while (window->isBusy() && aliveEntities() < kPillars / 4 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_TRUE(window->isBusy());
        ASSERT_TRUE(document()->isBusy());
    }

    QString file;
    std::chrono::steady_clock::time_point now;
};

// Until the design is whole the user's clicks reach nothing and the cursor says so; a save is
// refused, and the design that comes is the one asked for, its history clean and the design
// unmarked.
TEST_F(MainWindowOpenSlices, WhileADesignOpensInputIsHeldAndASaveIsRefused)
{
    window->doOpen(file);
    ASSERT_NO_FATAL_FAILURE(runUntilHalfMade());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QTest::mouseClick(form()._btn3d, Qt::LeftButton);
    EXPECT_TRUE(form()._btn3d->isEnabled()) << "the click did not switch to 3D";

    ModalScript none;
    SeenBox seen;
    none.then(pressInBox(&seen, QMessageBox::Cancel));
    window->onSaveAs();
    window->onSave();
    EXPECT_EQ(none.pending(), 1) << "no dialog, no prompt";

    waitForWork();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(window->path(), file);
    EXPECT_EQ(aliveEntities(), kPillars);
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(commands()->undoCount(), 0);
    QTest::mouseClick(form()._btn3d, Qt::LeftButton);
    EXPECT_FALSE(form()._btn3d->isEnabled()) << "a click reaches the window again";
}

// A close asked for while the design opens gives the open up: the windows go at once and the
// half-made design is taken down behind them, asking nothing; nothing of it stays.
TEST_F(MainWindowOpenSlices, ACloseAskedWhileADesignOpensGivesItUpAndCloses)
{
    // What the close's teardown finds.
    int found = -1;
    SignalSaferGroup teardown;
    teardown.connectFunction(document()->clearing, [&](HomeDocument*) { found = aliveEntities(); });
    const int liveBefore = HomeEntityBase::liveCount();
    window->doOpen(file);
    ASSERT_NO_FATAL_FAILURE(runUntilHalfMade());
    ModalScript none;
    SeenBox prompt;
    none.then(pressInBox(&prompt, QMessageBox::Cancel));
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(document()->isBusy());

    QDeadlineTimer deadline(60000);
    while (window->frame2D() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    teardown.clear();
    EXPECT_LT(found, kPillars);
    EXPECT_EQ(window->frame2D(), nullptr);
    EXPECT_FALSE(prompt.shown);
    EXPECT_FALSE(document()->isBusy());
    // The open's design and the defaults before it are gone.
    EXPECT_EQ(HomeEntityBase::liveCount(), liveBefore - 1 - int(std::size(HomeDesignLayer::kTopLevelIds)));
}

// New, or another open, asked for while a design opens gives the open up: what it made is
// taken down, asking nothing, and the design that comes is a new one, or the other file's,
// unmarked with nothing to undo.
TEST_F(MainWindowOpenSlices, ANewOrAnotherOpenAskedWhileADesignOpensGivesItUp)
{
    const QString other = appDir.path("/other.homx");
    document()->clear();
    document()->addEntity(new HomePillar);
    document()->addEntity(new HomePillar);
    ASSERT_TRUE(document()->save(other));
    newDesign();
    const int liveBefore = HomeEntityBase::liveCount();

    const struct {
        const char* what;
        std::function<void()> ask;
        QString path;
        int entities;
    } cases[] = {
        {"New", [this] { window->onNewFile(); }, QString(), 0},
        {"another open", [&] { window->doOpen(other); }, other, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->doOpen(file);
        ASSERT_NO_FATAL_FAILURE(runUntilHalfMade());
        ModalScript none;
        SeenBox prompt;
        none.then(pressInBox(&prompt, QMessageBox::Cancel));
        c.ask();
        waitForWork();
        EXPECT_FALSE(prompt.shown);
        EXPECT_EQ(window->path(), c.path);
        EXPECT_EQ(aliveEntities(), c.entities);
        EXPECT_EQ(HomeEntityBase::liveCount(), liveBefore + c.entities);
        EXPECT_FALSE(window->isModified());
        EXPECT_EQ(commands()->undoCount(), 0);
        EXPECT_EQ(document()->layers().size(), std::size(HomeDesignLayer::kTopLevelIds));
        newDesign();
    }
}

// An entity that fails as it is added ends the open: the user is told the file was not opened,
// and what is left is a new design, unmarked, with nothing to undo.
TEST_F(MainWindowOpenSlices, AnOpenThatFailsHalfWayLeavesANewDesignAndSaysSo)
{
    SignalSaferGroup failing;
    int added = 0;
    failing.connectFunction(document()->entityAdded, [&added](HomeDocument*, HomeEntityBase*) {
        if (++added == kPillars / 2)
            throw std::runtime_error("planted fault");
    });
    SeenBox error;
    // The box comes once the failed open's design is taken down, a unit a tick: the script
    // waits for it as long as the open is waited for.
    ModalScript script(60000);
    script.then(pressInBox(&error, QMessageBox::Ok));
    window->doOpen(file);
    waitForWork();
    failing.clear();

    EXPECT_EQ(error.text, QStringLiteral("打开文件失败，文件不是有效的设计文档"));
    EXPECT_EQ(aliveEntities(), 0);
    EXPECT_TRUE(window->path().isEmpty());
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(commands()->undoCount(), 0);
    EXPECT_EQ(document()->layers().size(), std::size(HomeDesignLayer::kTopLevelIds));
    EXPECT_TRUE(RecentFile::instance()->list().isEmpty());
}

// The history names entities a teardown takes down: until the design is emptied, the edit
// menu's undo, redo and delete change nothing, however their actions are triggered.
TEST_F(MainWindowOpenSlices, WhileADesignIsEmptiedUndoRedoAndDeleteChangeNothing)
{
    HomePillar* kept = addPillar();
    HomePillar* undone = addPillar();
    commands()->undo();
    ASSERT_FALSE(undone->isAlive());
    IObjectEditor* editor = IObjectEditor::service();
    ASSERT_NE(editor, nullptr);

    SeenBox prompt;
    ModalScript script;
    script.then(pressInBox(&prompt, QMessageBox::Discard));
    window->onNewFile();
    ASSERT_TRUE(prompt.shown);
    ASSERT_TRUE(window->isBusy());
    ASSERT_TRUE(document()->isBusy());
    // As a panel may select, with the select tool gone.
    editor->selectEntity(kept, false);

    const QList<QAction*> edit = window->editMenu()->actions();
    edit[0]->trigger();
    EXPECT_TRUE(kept->isAlive()) << "undo";
    edit[1]->trigger();
    EXPECT_FALSE(undone->isAlive()) << "redo";
    edit[2]->trigger();
    EXPECT_TRUE(kept->isAlive()) << "delete";
    EXPECT_EQ(commands()->undoCount(), 1);

    waitForWork();
    EXPECT_EQ(aliveEntities(), 0);
    EXPECT_EQ(commands()->undoCount(), 0);
}

} // namespace
