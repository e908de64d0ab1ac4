#include "RunningProgramFixture.h"
#include "support/IdleFrames.h"

#include "ui/Q3dObjectOpFrame.h"
#include "ui/QMaterialWidget.h"
#include "ui/properties/QBoolPropertyRow.h"
#include "ui/properties/QPropertyRowBase.h"
#include "widgets/IEditorApp.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <functional>
#include <string>

namespace {

// The running program's 3D work area over the fixture design, left alone between the edits a
// user makes in its panels.
class IdleViewGlTest : public RunningProgramFixture {
protected:
    void SetUp() override
    {
        RunningProgramFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(show3D());
        ASSERT_NO_FATAL_FAILURE(openFixtureDesign());
        nextFrame();
    }

    // That many application ticks, each after 16 ms of the event loop, as the program's tick
    // timer runs them.
    static void runTicks(int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            QTest::qWait(16);
            tick();
        }
    }
    // The frames the engine draws over that many ticks.
    static int framesOverTicks(int ticks)
    {
        FrameCounter counter;
        RenderEngine::frameSignal.connect(&counter, &FrameCounter::onFrame);
        runTicks(ticks);
        RenderEngine::frameSignal.disconnect(&counter, &FrameCounter::onFrame);
        return counter.frames;
    }
    // Whether the view, left alone, draws only frames that exposes explain.
    ::testing::AssertionResult viewStaysIdle()
    {
        return staysIdle(view()->renderWidget()->windowHandle(), RenderEngine::frameSignal, runTicks);
    }

    // The shown row of the field among the rows below the widget.
    template <class Row = QPropertyRowBase>
    static Row* rowOf(QWidget* below, const char* field)
    {
        for (Row* row : below->findChildren<Row*>())
            if (row->isVisible() && row->field() && row->field()->name == field)
                return row;
        ADD_FAILURE() << "no row " << field;
        return nullptr;
    }

    // The columns of the picture that are black from top to bottom, as those of a native
    // window left wider than its parent, which the window system never draws.
    static int blackColumns(const QImage& picture)
    {
        int columns = 0;
        for (int x = 0; x < picture.width(); ++x) {
            int y = 0;
            while (y < picture.height() && (picture.pixel(x, y) & 0xffffff) == 0)
                ++y;
            columns += y == picture.height() ? 1 : 0;
        }
        return columns;
    }
};

} // namespace

// A view left alone draws nothing, so it costs the processor nothing; each edit a user makes
// in the panels beside it shows at once, and the view is idle again after.
TEST_F(IdleViewGlTest, TheViewDrawsOnlyAfterEditsThatShow)
{
    button(QStringLiteral("选取对象"))->click();
    clickAt(boxCentre());
    ASSERT_EQ(selection()->selected(), objectOf<HomeObject>());
    auto* frame = window->findChild<Q3dObjectOpFrame*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(viewStaysIdle()) << "left alone";

    struct Edit {
        const char* name;
        std::function<void()> make;
    };
    const Edit edits[] = {
        {"a field of the furniture",
         [&] {
             QPropertyRowBase* row = rowOf(frame, "position");
             ASSERT_NE(row, nullptr);
             auto* x = row->findChild<QDoubleSpinBox*>();
             ASSERT_NE(x, nullptr);
             x->setValue(x->value() + 200); // millimetres
         }},
        {"a field of its material",
         [&] {
             QPropertyRowBase* row = rowOf(frame->materialWidget(), "color");
             ASSERT_NE(row, nullptr);
             auto* edit = row->findChild<QLineEdit*>();
             ASSERT_NE(edit, nullptr);
             edit->setText(QStringLiteral("ff0000"));
             QTest::keyClick(edit, Qt::Key_Return);
         }},
        {"a setting",
         [&] {
             button(QStringLiteral("设置"))->click();
             ASSERT_TRUE(viewStaysIdle());
             auto* row = rowOf<QBoolPropertyRow>(IEditorApp::service()->current3DOperationPanel(), "enableSsao");
             ASSERT_NE(row, nullptr);
             row->checkBox()->click();
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        ASSERT_NO_FATAL_FAILURE(edit.make());
        EXPECT_GE(framesOverTicks(20), 1);
        EXPECT_TRUE(viewStaysIdle()) << "idle again";
    }
}

// Flying with a key held draws frame after frame until the key goes up.
TEST_F(IdleViewGlTest, AFlightDrawsUntilItsKeyGoesUp)
{
    ASSERT_TRUE(viewStaysIdle());
    QWidget* target = view()->renderWidget();
    const Ogre::Vector3 start = ViewGlobals::cameraPosition();
    QTest::keyPress(target, Qt::Key_W);
    // Frame after frame, however slowly a loaded software renderer draws them.
    int frames = 0;
    for (int i = 0; i < 20 && frames < 5; ++i)
        frames += framesOverTicks(15);
    EXPECT_GE(frames, 5);
    QTest::keyRelease(target, Qt::Key_W);
    EXPECT_GT(ViewGlobals::cameraPosition().distance(start), 0.05f);
    EXPECT_TRUE(viewStaysIdle()) << "idle again";
}

// A switch of the view mode moves the view into another window in one step: the render window
// takes the view's new size at once, not a second later as while a user drags a window's
// edge, and the view draws itself whole in it.
TEST_F(IdleViewGlTest, AfterEachModeSwitchTheViewFillsItsWindowAtOnce)
{
    ASSERT_TRUE(viewStaysIdle());
    Ui::DomivoClass* form = window->form();
    struct Switch {
        const char* name;
        std::function<void()> make;
    };
    const Switch switches[] = {
        {"beside the plan", [&] { form->_btn2d3d->click(); }},
        {"back in the main window", [&] { form->_btn3d->click(); }},
        {"from the plan alone after the main window grew",
         [&] {
             form->_btn2d->click();
             window->resize(window->width() + 40, window->height() + 30);
             form->_btn3d->click();
         }},
    };
    RenderEngine* engine = RenderEngine::instance();
    QDir().mkpath(HOMEDESIGN_ARTEFACT_DIR);
    for (const Switch& change : switches) {
        SCOPED_TRACE(change.name);
        const QSize before = view()->size();
        change.make();
        const QSize inner = view()->size() - QSize(2, 2);
        ASSERT_NE(view()->size(), before) << "the switch does not resize the view";
        // No event loop has run since the click, so no timer can have helped.
        EXPECT_EQ(QSize(engine->windowSize().width, engine->windowSize().height), inner);
        EXPECT_EQ(view()->renderWidget()->size(), inner);
        EXPECT_GE(framesOverTicks(20), 1) << "no frame in the new size";
        const QImage shown = QGuiApplication::primaryScreen()->grabWindow(view()->renderWidget()->winId()).toImage();
        const QString file = QStringLiteral(HOMEDESIGN_ARTEFACT_DIR "/mode_switch_") + QString::number(&change - switches) + ".png";
        EXPECT_TRUE(shown.save(file)) << file.toStdString();
        EXPECT_EQ(shown.size(), inner);
        EXPECT_EQ(blackColumns(shown), 0) << "see " << file.toStdString();
        EXPECT_TRUE(viewStaysIdle()) << "idle again";
    }
}
