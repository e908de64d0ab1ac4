/*
 * Drives a real main window through its frame behaviour: strip layout, border and title drags,
 * maximising, saved geometry and its least size. Mouse input is synthesised and delivered straight
 * to a widget, so drags need neither a pointer nor a window manager. Displays are supplied through
 * setDisplaySource, which makes the maximised rectangles and size limits independent of the
 * machine. The geometry tests pass state from one window to the next through files in the
 * temporary program folder, so a window has to be closed for good before its successor is built.
 */
#include "MainWindowFixture.h"

#include "app/QDomivoApp.h"
#include "foundation/Files.h"
#include "widgets/QDragableWindowTitle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace {

// Takes the global position and maps it to the target at the moment of sending. A drag can
// therefore keep one global grip while the window moves or resizes under it between events. The
// buttons argument is the state after the event, so a release passes NoButton.
void sendMouse(QWidget* target, QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons)
{
    // Qt reports the button that caused an event, and a move has none; the held button of a drag
    // shows only in buttons.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    // Delivery is synchronous, so the caller can check the window on the next line without running
    // the event loop.
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

using MainWindowFrame = MainWindowFixture;

TEST_F(MainWindowFrame, ResizeLaysOutTheStripsButtonsAndFrame)
{
    // The expected rectangles interlock. The buttons are 31 wide on a pitch of 32, ending at 969 +
    // 31 = 1000; the title stops at 905, where the minimise button begins; the plan frame runs
    // from 30 to 30 + 639 = 669, exactly the top of the status strip.
    window->resize(1000, 700);
    const Ui::DomivoClass& f = form();
    EXPECT_EQ(f.menuBg->geometry(), QRect(0, 5, 1000, 25));
    EXPECT_EQ(f.closeAppButton->geometry(), QRect(969, 0, 31, 26));
    EXPECT_EQ(f.maxRestoreButton->geometry(), QRect(937, 0, 31, 26));
    EXPECT_EQ(f.minimizeButton->geometry(), QRect(905, 0, 31, 26));
    EXPECT_EQ(f._lbTitle->geometry(), QRect(427, 0, 905 - 427, 25));
    EXPECT_EQ(f._statusWidget->geometry(), QRect(0, 700 - 5 - 26, 974, 26));
    EXPECT_EQ(window->frame2D()->geometry(), QRect(5, 30, 990, 700 - 25 - 26 - 10));
    EXPECT_FALSE(window->frame3D()->isVisible());
}

TEST_F(MainWindowFrame, TopLineIsDrawnInTheAccentColour)
{
    window->resize(600, 400);
    const QImage picture = window->grab().toImage();
    // First, middle and last column of a 600 wide window, so a line that stops short of either
    // edge fails.
    for (int x : {0, 300, 599})
        EXPECT_EQ(picture.pixelColor(x, 0), QColor(0, 180, 255)) << x;
}

TEST_F(MainWindowFrame, BorderDragResizesTheWindowWithoutAWindowManager)
{
    window->setGeometry(100, 100, 900, 600);
    const QRect start = window->frameGeometry();
    // Half the height keeps the grip away from the corners, so only the width may follow the drag:
    // 900 + 60 = 960, while the 40 downwards is ignored.
    const QPoint grip = start.topLeft() + QPoint(start.width() - 2, start.height() / 2); // right border
    sendMouse(window.get(), QEvent::MouseButtonPress, grip, Qt::LeftButton);
    sendMouse(window.get(), QEvent::MouseMove, grip + QPoint(60, 40), Qt::LeftButton);
    sendMouse(window.get(), QEvent::MouseButtonRelease, grip + QPoint(60, 40), Qt::NoButton);
    EXPECT_EQ(window->width(), 960);
    EXPECT_EQ(window->height(), 600);

    // Past the release, moves change nothing.
    sendMouse(window.get(), QEvent::MouseMove, grip + QPoint(200, 0), Qt::NoButton);
    EXPECT_EQ(window->width(), 960);
}

TEST_F(MainWindowFrame, BordersShowResizeCursorsExceptWhileMaximised)
{
    window->setGeometry(100, 100, 800, 600);
    const QRect frame = window->frameGeometry();
    // Two pixels in from the left is on the border; 400 in is well inside, where the arrow has to
    // come back.
    sendMouse(window.get(), QEvent::MouseMove, frame.topLeft() + QPoint(2, 300), Qt::NoButton);
    EXPECT_EQ(window->cursor().shape(), Qt::SizeHorCursor);
    sendMouse(window.get(), QEvent::MouseMove, frame.topLeft() + QPoint(400, 300), Qt::NoButton);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);

    // Each area is given as x, width and height; the second callback's number is taken off the
    // height when maximising, here nothing.
    window->setDisplaySource([] { return std::vector<DisplayArea>{{0, 1280, 1024}}; }, [] { return 0; });
    window->onMaxRestoreClick();
    const QRect maximised = window->geometry();
    // The same left border that showed the resize cursor is now pressed and pulled 50 inwards, and
    // the maximised rectangle must hold.
    sendMouse(window.get(), QEvent::MouseButtonPress, window->frameGeometry().topLeft() + QPoint(2, 300), Qt::LeftButton);
    sendMouse(window.get(), QEvent::MouseMove, window->frameGeometry().topLeft() + QPoint(50, 300), Qt::LeftButton);
    sendMouse(window.get(), QEvent::MouseButtonRelease, window->frameGeometry().topLeft() + QPoint(50, 300), Qt::NoButton);
    EXPECT_EQ(window->geometry(), maximised);
}

TEST_F(MainWindowFrame, MaximiseFillsTheMostOverlappedDisplayAndRestoreReturnsExactly)
{
    window->setDisplaySource(
        [] { return std::vector<DisplayArea>{{0, 1280, 1024}, {1280, 1920, 1080}}; }, [] { return 40; });
    window->setGeometry(1000, 100, 800, 600); // 280 on the first display, 520 on the second
    const QRect normal = window->geometry();

    // The second round shows that restoring leaves nothing behind that shifts the next maximise or
    // restore.
    for (int round = 0; round < 2; ++round) {
        window->onMaxRestoreClick();
        EXPECT_TRUE(window->isMaximised());
        // The second display's x and width, with 1080 - 40 = 1040 for the height.
        EXPECT_EQ(window->geometry(), QRect(1280, 0, 1920, 1040));
        // QIcon has no comparison of its own, so both are rendered at 16 pixels and compared as
        // images.
        EXPECT_EQ(form().maxRestoreButton->icon().pixmap(16).toImage(),
                  QIcon(":/icon/Resources/normal_win.png").pixmap(16).toImage());

        window->onMaxRestoreClick();
        EXPECT_FALSE(window->isMaximised());
        EXPECT_EQ(window->geometry(), normal) << "round " << round;
    }
}

TEST_F(MainWindowFrame, GeometryComesFromTheStateFileElseTheDefault)
{
    QWidget sample;
    sample.setGeometry(60, 50, 900, 560);
    // The sample widget is never shown; it only produces bytes in the format of
    // QWidget::saveGeometry.
    writeFileBytes(sample.saveGeometry(), appDir.path("/ui_def_geometry.dat"));
    {
        Domivo fresh;
        EXPECT_EQ(fresh.geometry(), QRect(60, 50, 900, 560)) << "the default beside the program";
    }

    sample.setGeometry(120, 90, 920, 580);
    // Both files exist from here on, and the one under appState must win.
    writeFileBytes(sample.saveGeometry(), appDir.path("/appState/ui_geometry.dat"));
    {
        Domivo restored;
        EXPECT_EQ(restored.geometry(), QRect(120, 90, 920, 580));
        // Only the position changes, so finding 130, 95 later proves the file was rewritten at
        // closing rather than left as the test wrote it.
        restored.move(130, 95);
        restored.show();
        ModalScript none;
        EXPECT_TRUE(closeForGood(restored));
    }
    Domivo reopened;
    EXPECT_EQ(reopened.pos(), QPoint(130, 95)) << "closing wrote the geometry it had";

    // An empty state file counts as none.
    writeFileBytes(QByteArray(), appDir.path("/appState/ui_geometry.dat"));
    Domivo again;
    EXPECT_EQ(again.geometry(), QRect(60, 50, 900, 560));
}

// Closed while maximised, the next start used to be a normal window as large as the screen,
// the earlier rectangle lost. It starts maximised, and restoring goes back to that rectangle.
TEST_F(MainWindowFrame, ClosedWhileMaximisedItStartsMaximisedAndRestoresWhereItWas)
{
    // The desktop of the test platform, as the next window reads it at its start.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The next window gets no display source of its own, so this one has to describe the real
    // screen for both to agree on the maximised rectangle.
    window->setDisplaySource([screen] { return std::vector<DisplayArea>{{screen.x(), screen.width(), screen.height()}}; },
                             [] { return 0; });
    window->setGeometry(120, 90, 920, 580);
    window->onMaxRestoreClick();
    ASSERT_EQ(window->geometry(), screen);
    {
        ModalScript none;
        ASSERT_TRUE(closeForGood(*window));
    }

    Domivo next;
    EXPECT_TRUE(next.isMaximised());
    EXPECT_EQ(next.geometry(), screen) << "no strip above for a title bar, none cut off below";
    EXPECT_EQ(next.form()->maxRestoreButton->icon().pixmap(16).toImage(),
              QIcon(":/icon/Resources/normal_win.png").pixmap(16).toImage());
    next.onMaxRestoreClick();
    EXPECT_FALSE(next.isMaximised());
    // This rectangle was set before maximising in the previous window, so it has crossed a restart
    // through the saved state.
    EXPECT_EQ(next.geometry(), QRect(120, 90, 920, 580));

    // Closed restored, the start after is the normal window.
    next.show();
    {
        ModalScript none;
        ASSERT_TRUE(closeForGood(next));
    }
    Domivo third;
    EXPECT_FALSE(third.isMaximised());
    EXPECT_EQ(third.geometry(), QRect(120, 90, 920, 580));
}

TEST_F(MainWindowFrame, TheShippedDefaultRestoresOnAnyScreenWidth)
{
    // Read from beside the test executable, not from the temporary folder; restoreGeometry returns
    // false for empty or malformed bytes, which ends the test here.
    const QByteArray shipped = readFileBytes(QCoreApplication::applicationDirPath() + "/ui_def_geometry.dat");
    QWidget probe;
    ASSERT_TRUE(probe.restoreGeometry(shipped));
    EXPECT_EQ(probe.geometry(), QRect(40, 40, 1200, 760));
}

TEST_F(MainWindowFrame, TitleDragMovesTheWindowAndPausesTheTickUntilRelease)
{
    QDomivoApp* app = QDomivoApp::single();
    ASSERT_NE(app, nullptr);
    window->setGeometry(100, 100, 800, 600);
    const QPoint before = window->pos();
    QWidget* title = form()._lbTitle;
    const QPoint grip = title->mapToGlobal(QPoint(20, 10));

    // The events go to the title label, not the window: the press stops the tick, the move shifts
    // the whole window, and the release is needed to start the tick again.
    sendMouse(title, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    EXPECT_FALSE(app->tickTimer()->isActive());
    sendMouse(title, QEvent::MouseMove, grip + QPoint(30, 20), Qt::LeftButton);
    EXPECT_EQ(window->pos(), before + QPoint(30, 20));
    EXPECT_FALSE(app->tickTimer()->isActive());
    sendMouse(title, QEvent::MouseButtonRelease, grip + QPoint(30, 20), Qt::NoButton);
    EXPECT_TRUE(app->tickTimer()->isActive());
}

// Made small, the window used to put its window buttons over the title and the view-mode
// buttons, and cut the design's file name off the end of the title.
TEST_F(MainWindowFrame, AtItsLeastSizeTheTitleStripKeepsEveryControlWholeAndTheFileName)
{
    const QString folder = appDir.path("/设计方案/二零二六年/客户张先生的新房子");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = QStringLiteral("客厅和主卧的第二稿.homx");
    // Saving has to come before the pillar: it sets the path and clears the modified mark, and the
    // pillar then brings the mark back as the " **" expected in the title.
    saveAs(folder + "/" + name);
    addPillar();

    window->setDisplaySource([] { return std::vector<DisplayArea>{{0, 1920, 1080}}; }, [] { return 40; });
    const QSize least = window->minimumWindowSize();
    window->setGeometry(100, 100, 200, 150);
    EXPECT_EQ(window->size(), least);
    const Ui::DomivoClass& f = form();
    const std::vector<QWidget*> controls = {f.appButton, f._btnSave, f._btnSaveAs, f._btnUndo, f._btnRedo, f._btn2d,
                                            f._btn3d, f._btn2d3d, f._lbTitle, f.minimizeButton, f.maxRestoreButton,
                                            f.closeAppButton};
    // Puts all controls into window coordinates, so rectangles can be compared whatever their
    // parents are.
    const auto inWindow = [&](QWidget* w) { return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()); };
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(window->rect().contains(inWindow(controls[i]))) << controls[i]->objectName().toStdString();
        // Starting at i + 1 checks each pair once and never a control against itself.
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(inWindow(controls[i]).intersects(inWindow(controls[j])))
                << controls[i]->objectName().toStdString() << " over " << controls[j]->objectName().toStdString();
    }
    // The title keeps the path (the label's text) and shows its end whole where all of it does
    // not fit: the file name and the modified mark.
    EXPECT_EQ(f._lbTitle->text(), folder + "/" + name + " **");
    const QString shown = f._lbTitle->shownText();
    EXPECT_TRUE(shown.endsWith("/" + name + " **")) << shown.toStdString();
    EXPECT_LE(f._lbTitle->fontMetrics().horizontalAdvance(shown), f._lbTitle->contentsRect().width());
    QDir().mkpath(HOMEDESIGN_TEST_ARTIFACTS);
    EXPECT_TRUE(window->grab(QRect(0, 0, least.width(), 40)).save(HOMEDESIGN_TEST_ARTIFACTS "/title-strip-least-size.png"));
    window->resize(1600, 700);
    EXPECT_EQ(f._lbTitle->shownText(), f._lbTitle->text()) << "shown whole where it fits";

    // Nor does the window's own border drag make it smaller.
    window->setGeometry(100, 100, 900, 600);
    // bottomRight is the last pixel inside the frame, so this grip sits on the corner and the drag
    // acts on both sides. It asks for 900 - 800 = 100 by 600 - 500 = 100, under the least size
    // both ways.
    const QPoint grip = window->frameGeometry().bottomRight() - QPoint(1, 1);
    sendMouse(window.get(), QEvent::MouseButtonPress, grip, Qt::LeftButton);
    sendMouse(window.get(), QEvent::MouseMove, grip - QPoint(800, 500), Qt::LeftButton);
    sendMouse(window.get(), QEvent::MouseButtonRelease, grip - QPoint(800, 500), Qt::NoButton);
    EXPECT_EQ(window->size(), least);

    // A display smaller than that least size still takes the whole window.
    window->setDisplaySource([] { return std::vector<DisplayArea>{{0, 800, 600}}; }, [] { return 40; });
    // The width limit gives way to the display's 800, while the height still stops at the least
    // height.
    window->setGeometry(0, 0, 200, 150);
    EXPECT_EQ(window->size(), QSize(800, least.height()));
}
