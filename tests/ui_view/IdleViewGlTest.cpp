#include "RunningProgramFixture.h"
#include "support/IdleFrames.h"

#include "ui/Q3dObjectOpFrame.h"
#include "ui/QMaterialWidget.h"
#include "ui/properties/QBoolPropertyRow.h"
#include "ui/properties/QPropertyRowBase.h"
#include "widgets/IEditorApp.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>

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

    // The frames the engine draws over that many application ticks, each after 16 ms of the
    // event loop, as the program's tick timer runs them.
    static int framesOverTicks(int ticks)
    {
        FrameCounter counter;
        RenderEngine::frameSignal.connect(&counter, &FrameCounter::onFrame);
        for (int i = 0; i < ticks; ++i) {
            QTest::qWait(16);
            tick();
        }
        RenderEngine::frameSignal.disconnect(&counter, &FrameCounter::onFrame);
        return counter.frames;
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
    EXPECT_TRUE(staysIdle(view()->renderWidget()->windowHandle(), framesOverTicks)) << "left alone";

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
             x->setValue(x->value() + 0.2);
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
             ASSERT_TRUE(staysIdle(view()->renderWidget()->windowHandle(), framesOverTicks));
             auto* row = rowOf<QBoolPropertyRow>(IEditorApp::service()->current3DOperationPanel(), "enableSsao");
             ASSERT_NE(row, nullptr);
             row->checkBox()->click();
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        ASSERT_NO_FATAL_FAILURE(edit.make());
        EXPECT_GE(framesOverTicks(20), 1);
        EXPECT_TRUE(staysIdle(view()->renderWidget()->windowHandle(), framesOverTicks)) << "idle again";
    }
}

// Flying with a key held draws frame after frame until the key goes up.
TEST_F(IdleViewGlTest, AFlightDrawsUntilItsKeyGoesUp)
{
    ASSERT_TRUE(staysIdle(view()->renderWidget()->windowHandle(), framesOverTicks));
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
    EXPECT_TRUE(staysIdle(view()->renderWidget()->windowHandle(), framesOverTicks)) << "idle again";
}
