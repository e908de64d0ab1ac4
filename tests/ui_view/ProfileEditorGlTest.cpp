#include "RunningProgramFixture.h"

#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "foundation/CreateEntityCommand.h"
#include "ui/Q3dObjectOpFrame.h"
#include "ui/mouldings/QBezierCurveEditor.h"
#include "ui/mouldings/QBezierEditView.h"
#include "ui/mouldings/QDecorateLineProperty.h"

#include "ui_QBezierCurveEditor.h"
#include "ui_QDecorateLineProperty.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <functional>

namespace {

// The running program in 3D over the fixture design, with a moulding along the back wall.
class ProfileEditorGlTest : public RunningProgramFixture {
protected:
    void SetUp() override
    {
        RunningProgramFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(show3D());
        ASSERT_NO_FATAL_FAILURE(openFixtureDesign());
        auto* profile = dynamic_cast<BezierCurveLine2d*>(
            EntityBase::createFromXmlFile(appFilePathLocal8("/data/decorate_bezier_data.xml")));
        ASSERT_NE(profile, nullptr);
        moulding = new HomeDecorateLine(profile);
        moulding->setAttachEntity(objectOf<HomeWall>()->entity(), 3);
        moulding->setLength(3);
        document()->addEntity(moulding);
        // Added as the moulding tool adds it: one step of the history.
        commands()->push(new CreateEntityCommand(moulding, false));
        tick();
    }

    // Selects the moulding and presses its panel's button, as the user opens the editor.
    QBezierCurveEditor* openEditor()
    {
        ObjectBase3d* object = nullptr;
        for (ObjectBase3d* shown : scene3d()->objects())
            if (shown->entity() == moulding)
                object = shown;
        EXPECT_NE(object, nullptr);
        selection()->select(object, object ? object->sceneNode() : nullptr, nullptr);
        tick();
        auto* panel = window->findChild<QDecorateLineProperty*>();
        EXPECT_TRUE(panel && panel->isVisible());
        if (!panel)
            return nullptr;
        panel->form()->_btnEditShape->click();
        QApplication::processEvents();
        return panel->editor();
    }

    HomeDecorateLine* moulding = nullptr;
};

} // namespace

// The editor is a window of the main window (the window manager keeps it above it), whole on
// the screen; it goes with its moulding, and while the moulding is away Apply records nothing.
TEST_F(ProfileEditorGlTest, TheEditorStaysOverTheMainWindowAndGoesWithItsMoulding)
{
    const struct {
        const char* name;
        std::function<void()> takeAway;
    } ways[] = {
        {"deleted", [&] { window->onDel(); }},
        {"its creation undone", [&] { window->onUndo(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QBezierCurveEditor* editor = openEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->target(), moulding->profile());
        EXPECT_EQ(editor->parentWidget(), window.get());
        ASSERT_NE(editor->windowHandle(), nullptr);
        EXPECT_EQ(editor->windowHandle()->transientParent(), window->windowHandle());
        const QRect screen = window->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(editor->frameGeometry()))
            << "the editor at " << editor->frameGeometry().x() << "," << editor->frameGeometry().y() << " "
            << editor->width() << "x" << editor->height();
        EXPECT_TRUE(editor->frameGeometry().intersects(window->frameGeometry()));
        QDir().mkpath(HOMEDESIGN_ARTEFACT_DIR);
        const QString shot = QStringLiteral(HOMEDESIGN_ARTEFACT_DIR "/profile_editor_") + QString::number(&way - ways) + ".png";
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(shot));

        // An edit under way when the moulding goes.
        QBezierEditView* view = editor->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(QPointF(1, 6)));
        const int steps = commands()->undoCount();
        way.takeAway();
        tick();
        ASSERT_FALSE(moulding->isAlive());
        EXPECT_FALSE(editor->isVisible());
        const int stepsAway = commands()->undoCount();
        EXPECT_LE(stepsAway, steps + 1);
        editor->form()->_btnApply->click();
        EXPECT_EQ(commands()->undoCount(), stepsAway) << "Apply recorded a step for a moulding that is gone";

        // Brought back, the moulding has its profile as it was; the editor stays closed.
        window->onUndo();
        if (!moulding->isAlive())
            window->onRedo();
        tick();
        ASSERT_TRUE(moulding->isAlive());
        EXPECT_FALSE(editor->isVisible());
    }
}
