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
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Last: X's headers define plain words (None, Success, Bool) as macros.
#include "XHand.h"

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

    // A click on the editor's drawing area, which adds a point: an edit not applied.
    static void editWithoutApplying(QBezierCurveEditor* editor)
    {
        QBezierEditView* view = editor->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(QPointF(1, 6)));
    }

    HomeDecorateLine* moulding = nullptr;
};

// The window X says the window is transient for (WM_TRANSIENT_FOR, what a window manager
// reads), or 0.
WId transientForOnX(QWidget* window)
{
    QProcess property;
    property.start("xprop", {"-id", QString::number(window->winId()), "WM_TRANSIENT_FOR"});
    property.waitForFinished(60000);
    const QString text = QString::fromLatin1(property.readAllStandardOutput());
    const QRegularExpressionMatch id = QRegularExpression("window id # (0x[0-9a-f]+)").match(text);
    return id.hasMatch() ? WId(id.captured(1).toULongLong(nullptr, 16)) : 0;
}

// Whether X shows the native window (its map state), as xwininfo reads it.
bool viewableOnX(WId window)
{
    QProcess info;
    info.start("xwininfo", {"-id", QString::number(window)});
    info.waitForFinished(60000);
    return info.readAllStandardOutput().contains("Map State: IsViewable");
}

// Answers the message boxes as they come, each with the next button, and keeps their texts.
class BoxAnswers {
public:
    explicit BoxAnswers(std::vector<QMessageBox::StandardButton> buttons) : m_buttons(std::move(buttons)) { arm(); }
    const QStringList& texts() const { return m_texts; }

private:
    void arm()
    {
        if (m_texts.size() >= int(m_buttons.size()))
            return;
        // The answer that runs this is replaced from within: its state lives on until it returns.
        m_answer = std::make_unique<ModalAnswer<QMessageBox>>(60000, [this](QMessageBox* box) {
            const QMessageBox::StandardButton button = m_buttons[size_t(m_texts.size())];
            m_texts << box->text();
            arm();
            answerWith(box, box->button(button));
        });
    }

    std::vector<QMessageBox::StandardButton> m_buttons;
    QStringList m_texts;
    std::unique_ptr<ModalAnswer<QMessageBox>> m_answer;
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
        EXPECT_EQ(transientForOnX(editor), window->winId()) << "a window manager may bury it under the main window";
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

// The editor opened over the 2D+3D window stays above that window; switched straight to 3D,
// the 3D view shows in the main window and the editor stays above the main window. Switched to
// 2D it used to stay a window of the 3D window, no longer shown, which a window manager keeps
// above nothing: the first click on the plan buried it with its Apply and Cancel.
TEST_F(ProfileEditorGlTest, LeavingTwoDAndThreeDWithTheEditorOpenKeepsTheEditorAboveTheMainWindow)
{
    const struct {
        const char* mode;
        QToolButton* button;
        bool viewShown;
    } leaving[] = {
        {"3D", window->form()->_btn3d, true},
        {"2D", window->form()->_btn2d, false},
    };
    QBezierCurveEditor* editor = nullptr;
    for (const auto& next : leaving) {
        SCOPED_TRACE(next.mode);
        window->form()->_btn2d3d->click();
        tick();
        ASSERT_NE(window->window3D(), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return viewableOnX(window->window3D()->winId()); }, 60000));
        if (!editor) {
            editor = openEditor();
            ASSERT_NE(editor, nullptr);
            editWithoutApplying(editor);
        }
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(transientForOnX(editor), window->window3D()->winId()) << "the 3D window may bury it";

        next.button->click();
        tick();
        EXPECT_EQ(window->window3D(), nullptr);
        EXPECT_EQ(frame3D()->isVisible(), next.viewShown);
        if (next.viewShown) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return viewableOnX(view()->renderWidget()->winId()); }, 60000))
                << "the 3D view is not shown";
            EXPECT_EQ(frame3D()->window(), window.get());
        }
        EXPECT_EQ(editor->parentWidget(), window.get());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(editor->hasUnappliedEdits()) << "the switch dropped the edit";
        EXPECT_EQ(transientForOnX(editor), window->winId()) << "the main window may bury it";
        if (next.viewShown) {
            keepScreenshot(QStringLiteral("profile_editor_after_2d3d_to_") + next.mode);
        } else {
            const QString shot = QStringLiteral(HOMEDESIGN_ARTEFACT_DIR "/profile_editor_after_2d3d_to_2D.png");
            EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(shot));
        }
    }
    editor->form()->_btnCancel->click();
}

// Edits not applied are asked about as the program closes, before the design's save: Cancel
// keeps the program open with the edits, Apply makes them a step of the design, Discard leaves
// the moulding as it was. (The design holds the new moulding: its save is asked for next.)
TEST_F(ProfileEditorGlTest, ClosingWithEditsNotAppliedAsksWhetherToApplyThem)
{
    const QString question = QStringLiteral("装饰线轮廓的修改还没有应用，是否应用？");
    QBezierCurveEditor* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->hasUnappliedEdits());
    editWithoutApplying(editor);
    ASSERT_TRUE(editor->hasUnappliedEdits());
    const size_t shape = moulding->profile()->points().size();
    const int steps = commands()->undoCount();
    {
        BoxAnswers cancel({QMessageBox::Cancel});
        window->close();
        EXPECT_EQ(cancel.texts(), QStringList{question});
    }
    EXPECT_TRUE(window->isVisible()) << "Cancel closed the program";
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->hasUnappliedEdits());

    {
        // Discard, then Cancel at the design's save question: nothing applied.
        BoxAnswers discard({QMessageBox::Discard, QMessageBox::Cancel});
        window->close();
        ASSERT_EQ(discard.texts().size(), 2);
        EXPECT_EQ(discard.texts().front(), question);
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(commands()->undoCount(), steps);
    EXPECT_EQ(moulding->profile()->points().size(), shape);

    {
        BoxAnswers apply({QMessageBox::Apply, QMessageBox::Cancel});
        window->close();
        ASSERT_EQ(apply.texts().size(), 2);
        EXPECT_EQ(apply.texts().front(), question);
    }
    EXPECT_EQ(commands()->undoCount(), steps + 1);
    EXPECT_EQ(moulding->profile()->points().size(), shape + 1);
    EXPECT_FALSE(editor->hasUnappliedEdits());
    EXPECT_TRUE(window->isVisible()) << "the save question's Cancel closed the program";

    // Nothing left to apply: only the design's save is asked for.
    {
        BoxAnswers save({QMessageBox::Discard});
        window->close();
        EXPECT_EQ(save.texts().size(), 1);
        EXPECT_NE(save.texts().value(0), question);
    }
    EXPECT_FALSE(window->isVisible());
}


// Run by ProgramRunUnderAWindowManager on an X server of its own with openbox managing the
// windows, with HOMEDESIGN_UNDER_WINDOW_MANAGER set; skipped elsewhere. A click on the 3D window
// or on the main window used to bury the editor, an ordinary window, with its Apply and Cancel,
// and openbox took Alt with a drag on a curve point for moving the editor's window.
TEST_F(ProfileEditorGlTest, UnderAWindowManagerTheEditorStaysAboveAndItsPointGestureReachesIt)
{
    if (qEnvironmentVariableIsEmpty("HOMEDESIGN_UNDER_WINDOW_MANAGER"))
        GTEST_SKIP() << "run under a window manager by ProgramRunUnderAWindowManager";
    XHand hand;
    ASSERT_NE(hand.display, nullptr);
    window->form()->_btn2d3d->click();
    tick();
    ASSERT_NE(window->window3D(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hand.framed(window->window3D()->winId()); }, 60000))
        << "the 3D window never framed";
    QBezierCurveEditor* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hand.framed(editor->winId()) && editor->isActiveWindow(); }, 60000))
        << "the editor never framed";

    // A click on the 3D view beside the editor, then on the plan: each window comes to the
    // front as the window manager raises it, the editor stays above.
    const QRect editorOnScreen = editor->frameGeometry();
    const struct {
        const char* name;
        QWidget* clicked;
    } clicks[] = {{"the 3D view", view()->renderWidget()}, {"the plan", window->frame2D()}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.name);
        const QPoint at = XHand::besideWindow(click.clicked, editorOnScreen);
        ASSERT_NE(at, QPoint(-1, -1)) << "the editor covers it all";
        hand.click(at);
        QWidget* top = click.clicked->window();
        ASSERT_TRUE(QTest::qWaitFor([&] { return top->isActiveWindow(); }, 60000)) << "the click did not reach it";
        // The window manager raises the window after it activates it.
        ASSERT_TRUE(hand.settled()) << "the window manager never answered";
        const std::vector<WId> stack = hand.stack();
        EXPECT_GT(stackIndex(stack, editor->winId()), stackIndex(stack, top->winId())) << "the editor went behind it";
        EXPECT_TRUE(editor->isVisible());
    }

    // Shift and a drag on a curve point pull its handles out anew, in the editor's drawing
    // area; the window stays where it is.
    QBezierEditView* drawing = editor->view();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isActiveWindow(); }, 60000));
    BezierCurveLine2d* working = drawing->curve();
    // The profile's point at (7, 8) cm, apart from the others.
    const size_t count = working->points().size();
    const size_t index = 3;
    ASSERT_GT(count, index);
    BezierCurvePoint2d* point = working->points()[index];
    ASSERT_EQ(point->position, Vector2(7, 8));
    const QPoint start = drawing->viewport()->mapToGlobal(drawing->mapFromScene(QPointF(point->position.x, point->position.y)));
    const QRect placed = editor->frameGeometry();
    hand.moveTo(start);
    hand.key(XK_Shift_L, true);
    hand.button(true);
    for (int step = 1; step <= 5; ++step)
        hand.moveTo(start + QPoint(6 * step, -4 * step));
    hand.button(false);
    hand.key(XK_Shift_L, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawing->history().undoCount() == 1; }, 60000)) << "the drag never reached the editor";
    ASSERT_EQ(working->points().size(), count) << "the press added a point";
    point = working->points()[index];
    EXPECT_GT(point->handle1.length(), 0.5f) << "the handles were not pulled out";
    EXPECT_NEAR((point->handle0 + point->handle1).length(), 0.0f, 1e-4f);
    EXPECT_EQ(editor->frameGeometry(), placed) << "the window moved instead";
}

// Run by ProgramRunUnderAWindowManager as the test above. Opened over the 2D+3D window, the
// editor used to stay a window of that window as the user went back to 2D: openbox then kept
// it above a window no longer shown, and the first click on the plan buried it behind the main
// window with its Apply and Cancel.
TEST_F(ProfileEditorGlTest, UnderAWindowManagerTheEditorStaysAboveThePlanBackInTwoD)
{
    if (qEnvironmentVariableIsEmpty("HOMEDESIGN_UNDER_WINDOW_MANAGER"))
        GTEST_SKIP() << "run under a window manager by ProgramRunUnderAWindowManager";
    XHand hand;
    ASSERT_NE(hand.display, nullptr);
    window->form()->_btn2d3d->click();
    tick();
    ASSERT_NE(window->window3D(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hand.framed(window->window3D()->winId()); }, 60000))
        << "the 3D window never framed";
    QBezierCurveEditor* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hand.framed(editor->winId()) && editor->isActiveWindow(); }, 60000))
        << "the editor never framed";

    window->form()->_btn2d->click();
    tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hand.framed(editor->winId()) && editor->isVisible(); }, 60000))
        << "the editor went with the 3D window";
    const QPoint onPlan = XHand::besideWindow(window->frame2D(), editor->frameGeometry());
    ASSERT_NE(onPlan, QPoint(-1, -1)) << "the editor covers the whole plan";
    hand.click(onPlan);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }, 60000)) << "the click did not reach the plan";
    ASSERT_TRUE(hand.settled()) << "the window manager never answered";
    const std::vector<WId> stack = hand.stack();
    EXPECT_GT(stackIndex(stack, editor->winId()), stackIndex(stack, window->winId())) << "the editor went behind the plan";
    EXPECT_TRUE(editor->isVisible());
    const QString shot = QStringLiteral(HOMEDESIGN_ARTEFACT_DIR "/profile_editor_wm_back_in_2d.png");
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(shot));
    editor->form()->_btnCancel->click();
}
