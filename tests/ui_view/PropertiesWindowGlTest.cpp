#include "RunningProgramFixture.h"

#include "document/contents/HomeText.h"
#include "plan2d/IPropertyManager.h"
#include "ui/Detached3DWindow.h"
#include "ui/properties2d/QPropertiesPanel.h"

#include <QGuiApplication>
#include <QScreen>

// Last: X's headers define plain words (None, Success, Bool) as macros.
#include "XHand.h"

namespace {

// The running program with its 3D view started and a text in the plan.
class PropertiesWindowGlTest : public RunningProgramFixture {
protected:
    void SetUp() override
    {
        RunningProgramFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(show3D());
        text = new HomeText;
        text->setText(QStringLiteral("文本，文本，文本"));
        document()->addEntity(text);
        tick();
    }

    HomeText* text = nullptr;
};

} // namespace

// Run by ProgramRunUnderAWindowManager on an X server of its own with openbox managing the
// windows, with HOMEDESIGN_UNDER_WINDOW_MANAGER set; skipped elsewhere. In 2D+3D a text's
// property window, a window of the main window as the 3D window is, opened where the 3D window
// stands over the plan, went behind the 3D window at the first click on the 3D view: wholly
// hidden while its text stayed selected.
TEST_F(PropertiesWindowGlTest, UnderAWindowManagerItStaysAboveTheThreeDWindow)
{
    if (qEnvironmentVariableIsEmpty("HOMEDESIGN_UNDER_WINDOW_MANAGER"))
        GTEST_SKIP() << "run under a window manager by ProgramRunUnderAWindowManager";
    XHand hand;
    ASSERT_NE(hand.display, nullptr);
    window->form()->_btn2d3d->click();
    tick();
    Detached3DWindow* detached = window->window3D();
    ASSERT_NE(detached, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hand.framed(detached->winId()); }, 60000)) << "the 3D window never framed";
    ASSERT_TRUE(hand.settled());
    QApplication::processEvents();

    // Its corner is put 80 pixels right of the point the entity was picked at.
    const QRect over = detached->frameGeometry();
    IPropertyManager::service()->showEntityProperties(text, QPoint(over.left() + 10 - 80, over.top() + 200));
    auto* panel = window->findChild<QPropertiesPanel*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->currentEntity(), text);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible() && hand.framed(panel->winId()); }, 60000))
        << "the property window never framed";
    ASSERT_TRUE(hand.settled());
    QApplication::processEvents();
    ASSERT_TRUE(panel->frameGeometry().intersects(detached->frameGeometry())) << "the case needs it over the 3D window";

    const QPoint onView = XHand::besideWindow(view()->renderWidget(), panel->frameGeometry());
    ASSERT_NE(onView, QPoint(-1, -1)) << "the property window covers the whole view";
    hand.click(onView);
    ASSERT_TRUE(QTest::qWaitFor([&] { return detached->isActiveWindow(); }, 60000)) << "the click did not reach the 3D view";
    ASSERT_TRUE(hand.settled()) << "the window manager never answered";
    const std::vector<WId> stack = hand.stack();
    EXPECT_GT(stackIndex(stack, panel->winId()), stackIndex(stack, detached->winId()))
        << "the property window went behind the 3D window";
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->currentEntity(), text);
    const QString shot = QStringLiteral(HOMEDESIGN_ARTEFACT_DIR "/property_window_wm_2d3d.png");
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(shot));

    // Back in 2D it stands on the main window again, and a click on the plan leaves it above.
    window->form()->_btn2d->click();
    tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible() && hand.framed(panel->winId()); }, 60000));
    const QPoint onPlan = XHand::besideWindow(window->frame2D(), panel->frameGeometry());
    ASSERT_NE(onPlan, QPoint(-1, -1));
    hand.click(onPlan);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }, 60000)) << "the click did not reach the plan";
    ASSERT_TRUE(hand.settled());
    const std::vector<WId> back = hand.stack();
    EXPECT_GT(stackIndex(back, panel->winId()), stackIndex(back, window->winId())) << "the property window went behind the plan";
}
