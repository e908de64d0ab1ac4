#include "RunningProgramFixture.h"

#include "plan2d/IPropertyManager.h"
#include "ui/properties/QCommonPropertyWidget.h"
#include "ui/properties2d/IPropertyWidget.h"
#include "ui/properties2d/QPropertiesPanel.h"

#include "support/ContextMenuPick.h"

#include "ui_Q3dObjectOpFrame.h"

#include <QDoubleSpinBox>
#include <QScrollArea>

namespace {

class PanelBoxKeysGlTest : public RunningProgramFixture {
protected:
    void SetUp() override
    {
        RunningProgramFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(show3D());
        ASSERT_NO_FATAL_FAILURE(openFixtureDesign());
    }

    // A key pressed in the box that has the focus, in the active window, where the main
    // window's own undo and redo shortcuts could take it as well.
    void press(QWidget* box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(box, key, modifiers);
        tick();
    }
    // The words of the standard menu's entries, in the language the program speaks.
    static QString undoEntry() { return QCoreApplication::translate("QLineEdit", "&Undo"); }
    static QString redoEntry() { return QCoreApplication::translate("QLineEdit", "&Redo"); }
    void typeAndEnter(QWidget* box, const QString& text)
    {
        // The 2D property panel is a window of its own, over the main window.
        box->window()->activateWindow();
        QApplication::setActiveWindow(box->window());
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        press(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        press(box, Qt::Key_Return);
    }
};

} // namespace

// In the running program, as a user edits: once an edit is finished in a box of a side panel,
// Ctrl+Z there takes it back in the design, once, and Ctrl+Y brings it again; the box shows
// what the design holds each time. The lamp's colour box in 3D used to undo only its own
// text, showing a colour the lamp did not have; the wall's thickness box in 2D did nothing.
TEST_F(PanelBoxKeysGlTest, CtrlZAndCtrlYInAPanelBoxActOnTheDesignAndTheBoxShowsIt)
{
    ObjectBase3d* lamp = objectOf<HomeLampLight>();
    ASSERT_NE(lamp, nullptr);
    selection()->select(lamp, lamp->sceneNode(), nullptr);
    tick();
    auto* editor = qobject_cast<QCommonPropertyWidget*>(selectionFrame()->form()->_scrProperty->widget());
    ASSERT_NE(editor, nullptr);
    QLineEdit* colour = nullptr;
    for (QPropertyRowBase* row : editor->rows())
        if (row->field()->name == "color")
            colour = static_cast<QColorPropertyRow*>(row)->lineEdit();
    ASSERT_NE(colour, nullptr);
    EntityBase* light = lamp->entity();
    const auto lampColour = [&] { return light->classDefinition()->findField("color")->value<QColor>(light).name(); };
    const QString before = lampColour();
    const QString beforeText = colour->text();
    const int steps = commands()->undoCount();

    typeAndEnter(colour, QStringLiteral("FF0000"));
    ASSERT_EQ(lampColour(), QStringLiteral("#ff0000"));
    ASSERT_EQ(commands()->undoCount(), steps + 1);
    press(colour, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(lampColour(), before);
    EXPECT_EQ(colour->text(), beforeText);
    EXPECT_EQ(commands()->undoCount(), steps) << "one undo for one press";
    press(colour, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(lampColour(), QStringLiteral("#ff0000"));
    EXPECT_EQ(colour->text(), QStringLiteral("FF0000"));
    press(colour, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(colour->text(), beforeText);
    // The box's context menu offers 撤销 and 重做 too: they act on the design as the keys do.
    EXPECT_TRUE(pickFromContextMenu(colour, redoEntry()).enabled);
    EXPECT_EQ(lampColour(), QStringLiteral("#ff0000"));
    EXPECT_EQ(colour->text(), QStringLiteral("FF0000"));
    EXPECT_TRUE(pickFromContextMenu(colour, undoEntry()).enabled);
    EXPECT_EQ(lampColour(), before);
    EXPECT_EQ(colour->text(), beforeText);
    EXPECT_EQ(commands()->undoCount(), steps);

    window->form()->_btn2d->click();
    tick();
    auto* wall = dynamic_cast<HomeWall*>(objectOf<HomeWall>()->entity());
    ASSERT_NE(wall, nullptr);
    IPropertyManager::service()->showEntityProperties(wall, QPoint(400, 300));
    auto* panel = window->findChild<QPropertiesPanel*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->currentWidget(), nullptr);
    auto* thickness = panel->currentWidget()->findChild<QDoubleSpinBox*>(QStringLiteral("_spThickness"));
    ASSERT_NE(thickness, nullptr);
    const float thick = wall->thickness();
    const QString thickText = thickness->text();
    const int wallSteps = commands()->undoCount();

    typeAndEnter(thickness, QStringLiteral("240"));
    ASSERT_FLOAT_EQ(wall->thickness(), 0.24f);
    press(thickness, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(wall->thickness(), thick);
    EXPECT_EQ(thickness->text(), thickText);
    EXPECT_EQ(commands()->undoCount(), wallSteps);
    press(thickness, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(wall->thickness(), 0.24f);
    EXPECT_EQ(thickness->text(), thickness->textFromValue(240));
    EXPECT_TRUE(pickFromContextMenu(thickness, undoEntry()).enabled);
    EXPECT_FLOAT_EQ(wall->thickness(), thick);
    EXPECT_EQ(thickness->text(), thickText);
    EXPECT_EQ(commands()->undoCount(), wallSteps);
}
