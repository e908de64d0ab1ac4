#include "PropertyEditorFixture.h"
#include "document/SavedFields.h"
#include "ui/properties2d/ColourDialogAnswer.h"

#include "document/contents/HomeLampLight.h"
#include "document/contents/HomePointLight.h"
#include "document/environment/HomeEnv.h"
#include "document/environment/HomeEnvCube.h"
#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/wiring/HomePowerBox.h"
#include "document/wiring/HomePowerPanel.h"
#include "foundation/Files.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

// What each control of an editor shows, in the order of its children: a number box's text,
// a text box's text, a check box's state, a button's colour.
std::vector<std::string> shownValues(QWidget* editor)
{
    std::vector<std::string> shown;
    for (QWidget* child : editor->findChildren<QWidget*>()) {
        QString value;
        if (auto* box = qobject_cast<QAbstractSpinBox*>(child))
            value = box->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(child); edit && !qobject_cast<QAbstractSpinBox*>(edit->parent()))
            value = edit->text();
        else if (auto* check = qobject_cast<QCheckBox*>(child))
            value = QString::number(check->isChecked());
        else if (auto* button = qobject_cast<QPushButton*>(child))
            value = button->styleSheet();
        else
            continue;
        shown.push_back(child->metaObject()->className() + std::string(" ") + value.toStdString());
    }
    return shown;
}

// A control of an editor, how a user edits it, and the box of its row where the user then
// presses Ctrl+Z and Ctrl+Y (null: the row has none, the history is used).
struct Control {
    std::string name;
    QWidget* widget;
    std::function<void()> edit;
    QWidget* keys = nullptr;
};

// A number other than the box's, within its range, typed over the box's text and entered.
void typeAnotherNumber(QDoubleSpinBox* box)
{
    const double step = std::max(box->singleStep() * 7, 1.0);
    const double value = box->value() + step <= box->maximum() ? box->value() + step : box->value() - step;
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, box->textFromValue(value));
    QTest::keyClick(box, Qt::Key_Return);
}

// Another text typed over the box's and entered: a colour as six hex digits, or a name.
void typeAnotherText(QLineEdit* edit, bool colour)
{
    QString text = colour ? QStringLiteral("1E90FF") : QStringLiteral("North");
    if (edit->text() == text)
        text = colour ? QStringLiteral("FF8C00") : QStringLiteral("South");
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Every control of the editor that edits, each with a user's edit.
std::vector<Control> editingControls(QCommonPropertyWidget* editor)
{
    std::vector<Control> controls;
    for (QPropertyRowBase* row : editor->rows()) {
        const std::string field = row->field()->name;
        int index = 0;
        for (QWidget* child : row->editor()->findChildren<QWidget*>()) {
            const std::string name = field + " " + child->metaObject()->className() + " " + std::to_string(index++);
            if (auto* box = qobject_cast<QDoubleSpinBox*>(child))
                controls.push_back({name, box, [box] { typeAnotherNumber(box); }, box});
            else if (auto* edit = qobject_cast<QLineEdit*>(child); edit && !qobject_cast<QAbstractSpinBox*>(edit->parent()))
                controls.push_back({name, edit, [edit, row] { typeAnotherText(edit, row->field()->type == FieldColor); }, edit});
            else if (auto* check = qobject_cast<QCheckBox*>(child))
                controls.push_back({name, check, [check] { check->click(); }});
            else if (auto* button = qobject_cast<QPushButton*>(child))
                // A colour chosen in the dialog, then taken back with the keys in its hex box.
                controls.push_back({name, button,
                                    [button] {
                                        ColourDialogAnswer answer(QColor(200, 40, 40));
                                        button->click();
                                    },
                                    row->editor()->findChild<QLineEdit*>()});
        }
    }
    return controls;
}

class SidePanelUndoTest : public PropertyEditorFixture {
protected:
    // Whether the editor shows what an editor loaded afresh from the entity shows.
    ::testing::AssertionResult showsTheEntity(QWidget* editor, EntityBase* entity)
    {
        PropertyManager other;
        QWidget* fresh = other.getPropertyWidget(entity, false);
        const std::vector<std::string> expected = shownValues(fresh);
        const std::vector<std::string> shown = shownValues(editor);
        if (shown == expected)
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "the editor shows other values than its entity holds:";
        for (size_t i = 0; i < std::min(shown.size(), expected.size()); ++i) {
            if (shown[i] != expected[i])
                failure << " \"" << shown[i] << "\" for \"" << expected[i] << "\"";
        }
        return failure;
    }
};

} // namespace

// The editors of the 3D side panels (the sun's, the lamps', the reflection spheres', the
// mouldings', the power boxes' and panels'), every control driven as a user would: the
// finished edit is one undo step, and after the edit, its undo and its redo (Ctrl+Z and
// Ctrl+Y in the box that was edited) the editor shows what the entity holds, its colour boxes
// too.
TEST_F(SidePanelUndoTest, EveryControlIsOneStepAndTheEditorFollowsItsUndoAndRedo)
{
    auto* profile = dynamic_cast<BezierCurveLine2d*>(
        EntityBase::createFromXmlFile(appFilePathLocal8("/data/decorate_bezier_data.xml")));
    ASSERT_NE(profile, nullptr);
    const struct {
        const char* panel;
        EntityPtr<EntityBase> entity;
    } panels[] = {
        {"sun", EntityPtr<EntityBase>(new HomeEnv)},
        {"spot lamp", EntityPtr<EntityBase>(new HomeLampLight)},
        {"ceiling lamp", EntityPtr<EntityBase>(new HomePointLight)},
        {"reflection sphere", EntityPtr<EntityBase>(new HomeEnvCube)},
        {"moulding", EntityPtr<EntityBase>(new HomeDecorateLine(profile))},
        {"power box", EntityPtr<EntityBase>(new HomePowerBox)},
        {"power panel", EntityPtr<EntityBase>(new HomePowerPanel)},
    };
    for (const auto& p : panels) {
        QCommonPropertyWidget* editor = editorFor(p.entity.get());
        editor->show();
        const std::vector<Control> controls = editingControls(editor);
        EXPECT_FALSE(controls.empty()) << p.panel;
        for (const Control& control : controls) {
            SCOPED_TRACE(std::string(p.panel) + ": " + control.name);
            if (!control.widget->isEnabled())
                continue;
            const std::string before = savedFields(p.entity.get());
            const int steps = commands.undoCount();

            control.edit();
            const std::string after = savedFields(p.entity.get());
            EXPECT_NE(after, before) << "the edit changed nothing";
            EXPECT_EQ(commands.undoCount(), steps + 1) << "one step for one finished edit";
            EXPECT_TRUE(showsTheEntity(editor, p.entity.get())) << "after the edit";

            // In a box the user undoes and redoes with the keys there, which act on the
            // design and never on the box's own text; elsewhere through the history.
            const auto undo = [&] {
                if (control.keys)
                    QTest::keyClick(control.keys, Qt::Key_Z, Qt::ControlModifier);
                else
                    commands.undo();
            };
            const auto redo = [&] {
                if (control.keys)
                    QTest::keyClick(control.keys, Qt::Key_Y, Qt::ControlModifier);
                else
                    commands.redo();
            };
            undo();
            EXPECT_EQ(savedFields(p.entity.get()), before);
            EXPECT_TRUE(showsTheEntity(editor, p.entity.get())) << "after undo";
            redo();
            EXPECT_EQ(savedFields(p.entity.get()), after);
            EXPECT_TRUE(showsTheEntity(editor, p.entity.get())) << "after redo";
            undo();
            EXPECT_TRUE(showsTheEntity(editor, p.entity.get())) << "after the second undo";
            EXPECT_EQ(commands.undoCount(), steps);
            advanceClock(10);
        }
        editor->hide();
    }
    commands.clear();
}
