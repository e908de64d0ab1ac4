/*
 * Checks when a Q3DOperateFrame starts the render engine and how its strip, splitter, side panel
 * and button behave. The tests emit viewModeChanged on the fixture's view service in place of a
 * real mode switch, then let the event loop run so that the frame's delay timer can fire. The
 * start itself is replaced by a function that notes the time and returns a chosen result, so one
 * list shows both how often and when it ran. The render engine and the service registry are shared
 * by the whole process, so each test puts both back at its end.
 */
#include "support/MessageBoxAnswer.h"

#include "foundation/ServiceRegistry.h"
#include "plan2d/IViewService2D.h"
#include "render/engine/RenderEngine.h"
#include "render/window/Q3DView.h"
#include "ui/Q3DOperateFrame.h"
#include "widgets/IEditorApp.h"
#include "widgets/QOperationPanel.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The frame over the services it looks up, with the engine start replaced by one that notes
// when it ran and answers as told.
class Q3DOperateFrameTest : public ::testing::Test {
protected:
    // Both services are in the registry before the frame is made, so they are there whenever it
    // looks them up.
    void SetUp() override
    {
        ServiceRegistry::instance()->registerService(&view2d, IViewService2D::kServiceId);
        ServiceRegistry::instance()->registerService(&editorApp, IEditorApp::kServiceId);
        frame = std::make_unique<Q3DOperateFrame>();
        // The result is read when the start runs, not here, so a test can still set startSucceeds
        // to false after SetUp.
        frame->setEngineStart([this] {
            startTimes.push_back(clock.elapsed());
            return startSucceeds;
        });
        clock.start();
    }
    void TearDown() override
    {
        // The frame goes first, while the services it was made over are still registered. The
        // engine outlives the test, and its enabled flag would carry over into the next one.
        frame.reset();
        RenderEngine::instance()->setEnabled(false);
        ServiceRegistry::instance()->reset();
    }

    // The signal carries the 3D and the 2D flag, here always opposite to each other.
    void showMode(bool show3d) { view2d.viewModeChanged.emit(show3d, !show3d); }
    bool engineEnabled() const { return RenderEngine::instance()->isEnabled(); }
    // Icons have no comparison of their own, so they are drawn at one size and compared as pixels.
    static QImage picture(const QIcon& icon) { return icon.pixmap(5, 8).toImage(); }

    IViewService2D view2d;
    IEditorApp editorApp;
    std::unique_ptr<Q3DOperateFrame> frame;
    QElapsedTimer clock;
    // One entry for each run of the start, in milliseconds since the end of SetUp.
    std::vector<qint64> startTimes;
    bool startSucceeds = true;
};

TEST_F(Q3DOperateFrameTest, SwitchingBackAndForthStartsOnceHalfASecondAfterTheFirstShow)
{
    showMode(true);
    EXPECT_TRUE(engineEnabled());
    QTest::qWait(200);
    showMode(false);
    EXPECT_FALSE(engineEnabled());
    showMode(true);
    // 200 ms of the half second are gone, so about 300 may remain, with 20 for timer slack. A
    // restarted wait would show nearly 500.
    EXPECT_LE(frame->startTimer().remainingTime(), 300 + 20) << "the second show restarted the wait";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !startTimes.empty(); }, 60000));
    EXPECT_GE(startTimes.front(), Q3DOperateFrame::StartDelayMs);
    EXPECT_TRUE(engineEnabled());
    EXPECT_TRUE(frame->initialisingLabel()->isHidden());

    // Later shows never start again.
    showMode(false);
    showMode(true);
    // Longer than the whole delay, so a second start would have shown itself by now.
    QTest::qWait(Q3DOperateFrame::StartDelayMs + 200);
    EXPECT_EQ(startTimes.size(), 1u);
}

TEST_F(Q3DOperateFrameTest, HidingBeforeTheDelayStillStartsAndLeavesTheEngineDisabled)
{
    showMode(true);
    showMode(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !startTimes.empty(); }, 60000));
    EXPECT_EQ(startTimes.size(), 1u);
    // The enabled flag follows the mode shown last; the start that ran later did not switch it on.
    EXPECT_FALSE(engineEnabled());
}

TEST_F(Q3DOperateFrameTest, AFailedStartShowsTheErrorBoxOnceAndHidesTheLabel)
{
    startSucceeds = false;
    {
        // Made before the show, so that it is waiting when the box opens inside the wait below.
        // The block ends it before the second one is made.
        MessageBoxAnswer answer(60000);
        showMode(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.seen().shown; }, 60000));
        EXPECT_EQ(answer.seen().icon, QMessageBox::Critical);
        EXPECT_EQ(answer.seen().title, QStringLiteral("错误"));
        EXPECT_EQ(answer.seen().text,
                  QStringLiteral("您的显卡配置过低，无法支持3D实时渲染，推荐使用支持 DX11 的主流独立显卡来运行该软件。"));
        EXPECT_EQ(answer.seen().parent, nullptr);
        EXPECT_TRUE(frame->initialisingLabel()->isHidden());
    }
    MessageBoxAnswer none(Q3DOperateFrame::StartDelayMs + 300);
    showMode(false);
    showMode(true);
    QTest::qWait(Q3DOperateFrame::StartDelayMs + 400);
    EXPECT_FALSE(none.seen().shown);
    EXPECT_EQ(startTimes.size(), 1u);
    EXPECT_TRUE(frame->initialisingLabel()->isHidden());
}

TEST_F(Q3DOperateFrameTest, LaysOutTheToolbarStripTheSplitterTheLabelAndTheButton)
{
    frame->resize(800, 600);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    EXPECT_EQ(frame->toolbar()->geometry(), QRect(0, 0, 800, 79));
    EXPECT_EQ(frame->toolbar()->objectName(), QStringLiteral("_opToolbar"));
    // The strip takes 79 pixels and the splitter the other 521 of 600. The button ends at 750 + 50
    // = 800 and 48 + 31 = 79, the strip's lower right corner.
    EXPECT_EQ(frame->splitter()->geometry(), QRect(0, 79, 800, 521));
    EXPECT_EQ(frame->showHidePanelButton()->geometry(), QRect(750, 48, 50, 31));
    // The label stands over the view until the engine has tried to start.
    EXPECT_TRUE(frame->initialisingLabel()->isVisible());
    EXPECT_EQ(frame->initialisingLabel()->pos(), QPoint(3, 82));
    EXPECT_EQ(frame->initialisingLabel()->text(), QStringLiteral("正在初始化3D渲染引擎..."));
    // The panel takes the width it is asked for, the view the rest.
    EXPECT_EQ(frame->operationPanel()->width(), Q3DOperateFrame::PanelWidth);
    EXPECT_EQ(frame->view()->width() + frame->operationPanel()->width() + frame->splitter()->handleWidth(), 800);
    EXPECT_FALSE(frame->splitter()->isCollapsible(1));
}

TEST_F(Q3DOperateFrameTest, TheButtonHidesAndShowsTheSidePanelWithItsTextAndPicture)
{
    frame->resize(800, 600);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QToolButton* button = frame->showHidePanelButton();
    const QImage right = picture(QIcon(QStringLiteral(":/icon/Resources/scroll_button_right.png")));
    const QImage left = picture(QIcon(QStringLiteral(":/icon/Resources/scroll_button_left.png")));
    ASSERT_FALSE(right.isNull());
    // With equal pictures the comparisons below could not tell the two states apart.
    ASSERT_NE(right, left);
    EXPECT_EQ(button->text(), QStringLiteral("隐藏"));
    EXPECT_EQ(picture(button->icon()), right);

    button->click();
    QCoreApplication::sendPostedEvents(); // the splitter lays out on its next event
    EXPECT_FALSE(frame->operationPanel()->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("显示"));
    EXPECT_EQ(picture(button->icon()), left);
    EXPECT_EQ(frame->view()->width(), 800) << "the view takes the freed width";

    // A resize while hidden asks for the split again; the panel comes back beside the view.
    frame->resize(900, 600);
    button->click();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(frame->operationPanel()->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("隐藏"));
    EXPECT_EQ(picture(button->icon()), right);
    EXPECT_EQ(frame->view()->width() + frame->operationPanel()->width() + frame->splitter()->handleWidth(), 900);
    // Only a lower bound: the split at the new width may give the panel more than it asks for.
    EXPECT_GE(frame->operationPanel()->width(), Q3DOperateFrame::PanelWidth);
}

TEST_F(Q3DOperateFrameTest, ClosingTheDetachedWindowOnlyHidesIt)
{
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    // A result of false means that the close was refused; the frame hides all the same and can be
    // shown again.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isHidden());
    frame->show();
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(Q3DOperateFrameTest, TheSidePanelIsTheEditorsThreeDContainer)
{
    auto* panel = new QLabel(QStringLiteral("panel"));
    editorApp.show3DOperationPanel(panel);
    EXPECT_EQ(editorApp.current3DOperationPanel(), panel);
    EXPECT_TRUE(frame->operationPanel()->isAncestorOf(panel));
}

} // namespace
