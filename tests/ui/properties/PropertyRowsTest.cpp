/*
 * Drives property rows as an editor does and checks both directions: what a row shows of its
 * entity's field, and what an edit writes back. An edit in a control goes to the entity, is
 * announced through fieldChanged so that other rows reload, and is recorded as an undo step in the
 * fixture's command history. Steps are merged by time, so the tests advance the fixture's clock by
 * hand. Lengths are kept in metres and shown in millimetres, which is why expected values often
 * differ by a factor of 1000. Later tests cover entities destroyed while shown, the colour dialog,
 * binding through a selected 3D object and listeners that throw.
 */
#include "PropertyEditorFixture.h"
#include "ui/PanelFixture.h"

#include "document/contents/HomeCeiling.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomePointLight.h"
#include "document/contents/HomeText.h"
#include "document/environment/HomeEnvCube.h"
#include "document/materials/RenderMaterial.h"
#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/walls/HomeWall.h"
#include "document/wiring/HomePowerBox.h"
#include "document/wiring/HomePowerPanel.h"
#include "foundation/EntityTransformCommand.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"
#include "render/engine/RenderEngine.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "ui/properties/PropertyRowKinds.h"
#include "ui/properties/QBoolPropertyRow.h"
#include "ui/properties/QColorPropertyRow.h"
#include "ui/properties/QFloatPropertyRow.h"
#include "ui/properties/QSliderPropertyRow.h"
#include "ui/properties/QStringPropertyRow.h"
#include "ui/properties/QTexturePropertyRow.h"
#include "ui/properties/QVectorPropertyRows.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest/QTest>
#include <optional>
#include <stdexcept>
#include <typeinfo>

using PropertyRowsTest = PropertyEditorFixture;

namespace {

// QLineEdit::setText does not emit editingFinished, which is the signal that ends an edit by
// Return or loss of focus, so it is emitted here by hand. Text set without it would remain
// unentered.
void typeText(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    Q_EMIT edit->editingFinished();
}

} // namespace

TEST(PropertyRowKinds, AttributesAndTypeChooseTheRow)
{
    struct Case
    {
        int type;
        std::map<std::string, std::string> attributes;
        const std::type_info* row; // null: no row
    };
    // The cases pin down three rules. A field is hidden by the exact text "0", so "00" still gives
    // a row. A p_implement name takes precedence over the type, and an unknown one such as
    // "SpinRow" gives no row instead of falling back to the type's. A type without a row of its
    // own, such as FieldInt, gives null.
    const Case cases[] = {
        {FieldFloat, {}, &typeid(QFloatPropertyRow)},
        {FieldFloat, {{"p_visible", "1"}}, &typeid(QFloatPropertyRow)},
        {FieldFloat, {{"p_visible", "00"}}, &typeid(QFloatPropertyRow)},
        {FieldFloat, {{"p_visible", "0"}}, nullptr},
        {FieldFloat, {{"p_implement", "SliderRow"}}, &typeid(QSliderPropertyRow)},
        {FieldString, {{"p_implement", "TextureRow"}}, &typeid(QTexturePropertyRow)},
        {FieldFloat, {{"p_implement", "SpinRow"}}, nullptr},
        {FieldString, {}, &typeid(QStringPropertyRow)},
        {FieldVector2, {}, &typeid(QVector2PropertyRow)},
        {FieldBool, {}, &typeid(QBoolPropertyRow)},
        {FieldColor, {}, &typeid(QColorPropertyRow)},
        {FieldVector3, {}, &typeid(QV3PropertyRow)},
        {FieldInt, {}, nullptr},
        {FieldDouble, {}, nullptr},
        {FieldUInt, {}, nullptr},
        {FieldQuaternion, {}, nullptr},
        {FieldEntityRef, {}, nullptr},
    };
    for (const Case& c : cases) {
        ClassDefinitionBase::Field field;
        field.name = "f";
        field.type = c.type;
        field.attributes = c.attributes;
        std::unique_ptr<QPropertyRowBase> row(createPropertyRow(field));
        SCOPED_TRACE(std::to_string(c.type) + (c.attributes.empty() ? "" : " " + c.attributes.begin()->second));
        if (c.row) {
            // The null check has to come first and stop the test, because typeid on a dereferenced
            // null pointer to a polymorphic type throws std::bad_typeid.
            ASSERT_NE(row, nullptr);
            // Compares the exact dynamic type, so a class derived from the expected row would not
            // pass.
            EXPECT_EQ(typeid(*row), *c.row);
        } else {
            EXPECT_EQ(row, nullptr);
        }
    }
}

TEST_F(PropertyRowsTest, ThicknessShowsMillimetresAndWritesMetres)
{
    auto wall = makeEntity<HomeWall>();
    wall->setScalarField("thickness", 0.12, true);
    auto* row = rowFor<QFloatPropertyRow>(wall.get(), "thickness");
    QDoubleSpinBox* box = row->spinBox();
    // 0.12 m times 1000 is 120 mm; the way back divides, so the 240 entered below is stored as
    // 0.24.
    EXPECT_DOUBLE_EQ(box->value(), 120.0);
    EXPECT_EQ(row->unitLabel()->text(), "mm");
    EXPECT_EQ(box->singleStep(), 1.0);
    EXPECT_EQ(box->minimum(), 0.0);
    EXPECT_EQ(box->maximum(), 10000.0);
    box->setValue(240);
    EXPECT_FLOAT_EQ(wall->thickness(), 0.24f);
}

TEST_F(PropertyRowsTest, FloatWithoutLimitsTakesZeroToNinetyNinePointNineNine)
{
    auto light = makeEntity<HomePointLight>();
    QDoubleSpinBox* box = rowFor<QFloatPropertyRow>(light.get(), "brightness")->spinBox();
    EXPECT_EQ(box->minimum(), 0.0);
    EXPECT_EQ(box->maximum(), 99.99);
    EXPECT_EQ(box->decimals(), 2);
    EXPECT_EQ(box->singleStep(), 0.05);
    // The spin box clamps 150 to its maximum before the row sees it, so 99.99 reaches the entity
    // and no out-of-range value is written.
    box->setValue(150);
    EXPECT_FLOAT_EQ(light->brightness(), 99.99f);
}

TEST_F(PropertyRowsTest, SliderWritesHundredthsAndShowsStoredValuesTruncated)
{
    auto material = makeEntity<RenderMaterial>();
    auto* row = rowFor<QSliderPropertyRow>(material.get(), "roughness");
    row->slider()->setValue(37);
    EXPECT_FLOAT_EQ(material->roughness(), 0.37f);
    EXPECT_DOUBLE_EQ(row->spinBox()->value(), 0.37);

    // The two controls treat the same value differently: the slider takes 0.999 * 100 = 99.9 and
    // drops the fraction, giving 99, while the spin box rounds to two decimals and shows 1.00. A
    // slider at 99 therefore does not mean that 0.99 is stored.
    material->setScalarField("roughness", 0.999);
    EXPECT_EQ(row->slider()->value(), 99);
    EXPECT_DOUBLE_EQ(row->spinBox()->value(), 1.0) << "two decimals";
}

TEST_F(PropertyRowsTest, ColourTextOfSixDigitsIsWrittenAndPaintsTheButton)
{
    auto light = makeEntity<HomePointLight>();
    auto* row = rowFor<QColorPropertyRow>(light.get(), "color");
    const QColor before = light->color();

    // Four digits are not a complete colour: the entity keeps its old one and no undo step
    // appears.
    typeText(row->lineEdit(), "ff80");
    EXPECT_EQ(light->color(), before);
    EXPECT_EQ(commands.undoCount(), 0);

    typeText(row->lineEdit(), "ff8000");
    EXPECT_EQ(light->color(), QColor(255, 128, 0, 255));
    EXPECT_TRUE(row->colorButton()->styleSheet().contains("#FF8000"));
    EXPECT_EQ(row->lineEdit()->text(), "ff8000") << "the typed text stays";
    EXPECT_EQ(commands.undoCount(), 1);

    // Differs from the previous text in letter case alone, so it parses to the colour already
    // stored. The comparison is made on the colour and not on the text.
    typeText(row->lineEdit(), "FF8000");
    EXPECT_EQ(commands.undoCount(), 1) << "the same colour is not written again";
}

TEST_F(PropertyRowsTest, LoadingShowsTheColourInUpperCaseHex)
{
    auto light = makeEntity<HomePointLight>();
    auto* row = rowFor<QColorPropertyRow>(light.get(), "color");
    // Emitting the signal without changing the value makes the row reload from the entity, which
    // replaces its text with the upper-case form.
    light->fieldChanged.emit(light->classDefinition()->findField("color"), light.get());
    const QColor c = light->color();
    EXPECT_EQ(row->lineEdit()->text(), QString::asprintf("%02X%02X%02X", c.red(), c.green(), c.blue()));
}

TEST_F(PropertyRowsTest, AnEditReachesEveryOtherListenerButNotItsOwnRow)
{
    auto light = makeEntity<HomePointLight>();
    auto* row = rowFor<QColorPropertyRow>(light.get(), "color");
    // A second row for the same field and entity, created outside the editor, stands beside the
    // edited one. It has to be given its field before it is bound to the entity here.
    QColorPropertyRow other;
    other.setField(row->field());
    other.bindEntity(light.get());
    std::vector<std::string> heard;
    light->fieldChanged.connect(
        [&](ClassDefinitionBase::Field* field, EntityBase* entity) {
            EXPECT_EQ(entity, light.get());
            heard.push_back(field->name);
        });

    typeText(row->lineEdit(), "0a0b0c");
    // One edit must announce the field exactly once; a repeated emission would add a second
    // "color" to the list.
    EXPECT_EQ(heard, std::vector<std::string>{"color"});
    EXPECT_EQ(other.lineEdit()->text(), "0A0B0C") << "another row showing the field reloads";
    EXPECT_EQ(row->lineEdit()->text(), "0a0b0c") << "the editing row does not";
}

TEST_F(PropertyRowsTest, WithoutUndoRecordingTheFieldIsWrittenAndNoStepPushed)
{
    auto wall = makeEntity<HomeWall>();
    QCommonPropertyWidget* editor = editorFor(wall.get());
    // Recording is a setting of the whole editor, not of a single row, and is switched back on at
    // the end because the editor is shared by entities of the class.
    editor->setRecordUndo(false);
    int notified = 0;
    wall->fieldChanged.connect([&](ClassDefinitionBase::Field*, EntityBase*) { ++notified; });
    rowOf<QBoolPropertyRow>(editor, "isHeavy")->checkBox()->setChecked(true);
    EXPECT_TRUE(wall->isHeavy());
    // Switching recording off leaves the announcement in place, so other views still learn of the
    // change.
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(commands.undoCount(), 0);
    editor->setRecordUndo(true);
}

TEST_F(PropertyRowsTest, OneUndoAfterABurstRestoresTheValueBeforeIt)
{
    auto wall = makeEntity<HomeWall>();
    wall->setScalarField("thickness", 0.12, true);
    QDoubleSpinBox* box = rowFor<QFloatPropertyRow>(wall.get(), "thickness")->spinBox();
    // Edits fall at 0, 1.5 and 3 seconds. The burst lasts longer than 2 seconds in total, yet each
    // gap is shorter, so all three join one step: the limit runs from the last edit, not from the
    // first.
    for (int mm : {130, 140, 150}) {
        box->setValue(mm);
        advanceClock(1.5);
    }
    EXPECT_EQ(commands.undoCount(), 1);
    // The loop has already moved the clock 1.5 s past the edit to 150, so this makes 2.5 s and the
    // next edit starts a new step.
    advanceClock(1.0);
    box->setValue(200);
    EXPECT_EQ(commands.undoCount(), 2) << "more than 2 s after the last edit";

    commands.undo();
    // The first undo takes back 200 alone and lands on the burst's last value; the second takes
    // back the whole burst, skipping 130 and 140, and returns to 0.12.
    EXPECT_FLOAT_EQ(wall->thickness(), 0.15f);
    EXPECT_DOUBLE_EQ(box->value(), 150.0) << "the row follows the undo";
    commands.undo();
    EXPECT_FLOAT_EQ(wall->thickness(), 0.12f);
}

TEST_F(PropertyRowsTest, VectorRowsShowAndWriteTheirComponents)
{
    auto object = makeEntity<HomeObject>();
    object->setVector3Field("position", Ogre::Vector3(1, -2, 3), true);
    auto* position = rowFor<QV3PropertyRow>(object.get(), "position");
    ASSERT_EQ(position->spinBoxes().size(), 3u);
    EXPECT_DOUBLE_EQ(position->spinBoxes()[1]->value(), -2000.0);
    // Writing the third component leaves the first two as they were; 4500 mm becomes 4.5 m.
    position->spinBoxes()[2]->setValue(4500);
    EXPECT_EQ(object->position3d(), Ogre::Vector3(1, -2, 4.5f));

    auto material = makeEntity<RenderMaterial>();
    auto* scale = rowFor<QVector2PropertyRow>(material.get(), "uvScale");
    ASSERT_EQ(scale->spinBoxes().size(), 2u);
    EXPECT_EQ(scale->spinBoxes()[0]->minimum(), -9999.0);
    // A texture scale is no length, so -3 is stored as -3 without the factor of 1000, and x keeps
    // its initial 1.
    scale->spinBoxes()[1]->setValue(-3);
    EXPECT_EQ(material->uvScale().x, 1.0f);
    EXPECT_EQ(material->uvScale().y, -3.0f);
}

// The power box's and panel's place on the wall used to show metres without a unit beside the
// 2D panels' millimetres: shown in millimetres with the unit, it is still kept in metres.
TEST_F(PropertyRowsTest, APlaceOnTheWallShowsMillimetresAndWritesMetres)
{
    auto box = makeEntity<HomePowerBox>();
    auto panel = makeEntity<HomePowerPanel>();
    // Both entities are cast to their common base so that one loop body can test the two classes.
    for (HomeAtWallObject* item : {static_cast<HomeAtWallObject*>(box.get()), static_cast<HomeAtWallObject*>(panel.get())}) {
        SCOPED_TRACE(item->classDefinition()->name());
        item->setVector2Field("positionAtWall", Vector2(1.25f, 0.3f), true);
        auto* row = rowFor<QVector2PropertyRow>(item, "positionAtWall");
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->spinBoxes().size(), 2u);
        EXPECT_DOUBLE_EQ(row->spinBoxes()[0]->value(), 1250.0);
        EXPECT_DOUBLE_EQ(row->spinBoxes()[1]->value(), 300.0);
        EXPECT_EQ(row->spinBoxes()[0]->singleStep(), 1.0);
        EXPECT_GE(row->spinBoxes()[0]->maximum(), 100000.0) << "a wall of 100 m";
        auto* unit = row->editor()->findChild<QLabel*>();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->text(), "mm");
        // Guards the layout: the unit label must not cover the second number box.
        EXPECT_FALSE(unit->geometry().intersects(row->spinBoxes()[1]->geometry()));
        QCommonPropertyWidget* editor = editorFor(item);
        // The editor is narrowed to 310 pixels before the picture is taken, so the kept image
        // shows the rows at that width.
        editor->resize(310, editor->sizeHint().height());
        EXPECT_TRUE(keepArtefact(editor->grab().toImage(), QString("wall_place_rows_%1.png").arg(item->classDefinition()->name())));
        row->spinBoxes()[1]->setValue(1450);
        // Entering the second number changes y to 1.45 and must leave x at the 1.25 set above.
        EXPECT_FLOAT_EQ(item->positionInPlane().y, 1.45f);
        EXPECT_FLOAT_EQ(item->positionInPlane().x, 1.25f);
    }
}

// The 3D panels of mouldings, lamps and reflection spheres showed metres without a unit beside
// the wall's and the power box's millimetres: every length of every 3D panel shows
// millimetres with the unit, and is kept in metres.
TEST_F(PropertyRowsTest, EveryLengthOfThe3DPanelsShowsMillimetresWithTheUnit)
{
    auto* profile = dynamic_cast<BezierCurveLine2d*>(
        EntityBase::createFromXmlFile(appFilePathLocal8("/data/decorate_bezier_data.xml")));
    // The cast gives null when the data file yields no curve; the test stops here because the
    // moulding below is built from this profile.
    ASSERT_NE(profile, nullptr);
    // Pairs an entity with the names of its length fields. The reading and writing below handle
    // float and Vector2 and treat whatever else is listed as Vector3, so a name added here must
    // belong to one of these three types.
    const struct {
        EntityPtr<EntityBase> entity;
        std::vector<const char*> lengths;
    } panels[] = {
        {EntityPtr<EntityBase>(new HomeDecorateLine(profile)), {"length", "localPos", "height"}},
        {EntityPtr<EntityBase>(new HomeLampLight), {"position", "range"}},
        {EntityPtr<EntityBase>(new HomePointLight), {"position", "range", "lightOffset"}},
        {EntityPtr<EntityBase>(new HomeEnvCube), {"position", "boxScale", "viewOffset"}},
        {EntityPtr<EntityBase>(new HomeObject), {"position"}},
        {EntityPtr<EntityBase>(new HomePillar), {"position", "size"}},
        {EntityPtr<EntityBase>(new HomeCeiling), {"position", "size"}},
        {EntityPtr<EntityBase>(new HomeWall), {"thickness", "offset"}},
        {EntityPtr<EntityBase>(new HomePowerBox), {"positionAtWall"}},
    };
    for (const auto& panel : panels) {
        for (const char* name : panel.lengths) {
            SCOPED_TRACE(std::string(panel.entity->className()) + "." + name);
            ClassDefinitionBase::Field* field = panel.entity->classDefinition()->findField(name);
            ASSERT_NE(field, nullptr);
            // A length of 1.25 m in its first component, written as the design is.
            void* value = field->valueAddress(panel.entity.get());
            // Storing through the raw address announces nothing, so no row hears of it. The value
            // has to be in place before the editor is requested below, which then loads it.
            if (field->type == FieldFloat)
                *static_cast<float*>(value) = 1.25f;
            else if (field->type == FieldVector2)
                static_cast<Vector2*>(value)->x = 1.25f;
            else
                static_cast<Ogre::Vector3*>(value)->x = 1.25f;
            QPropertyRowBase* row = rowOf<QPropertyRowBase>(editorFor(panel.entity.get()), name);
            ASSERT_NE(row, nullptr);
            const QList<QDoubleSpinBox*> boxes = row->editor()->findChildren<QDoubleSpinBox*>();
            ASSERT_FALSE(boxes.isEmpty());
            EXPECT_DOUBLE_EQ(boxes.front()->value(), 1250.0);
            const QList<QLabel*> units = row->editor()->findChildren<QLabel*>();
            // Exactly one label is expected inside the row's editor part, so a vector row has a
            // single unit for all its boxes and not one per component.
            ASSERT_EQ(units.size(), 1);
            EXPECT_EQ(units.front()->text(), QStringLiteral("mm"));
            // The edit goes through the front box, the first component: 2500 mm must arrive as 2.5
            // in the same memory that was filled above.
            boxes.front()->setValue(2500);
            const float written = field->type == FieldFloat    ? *static_cast<float*>(value)
                                  : field->type == FieldVector2 ? static_cast<Vector2*>(value)->x
                                                                : static_cast<Ogre::Vector3*>(value)->x;
            EXPECT_FLOAT_EQ(written, 2.5f);
        }
    }
}

// A move, turn or resize in the plan, and its undo and redo, announce the object's fields as
// geometry only; the rows show them as they show announced writes. A number then typed into
// one box of a vector row writes that component alone: the others keep what the entity holds
// to its last digit, not the rounded number their boxes show, and typing goes on undisturbed
// while each keystroke's write reloads the rows.
TEST_F(PropertyRowsTest, RowsFollowChangesAnnouncedAsGeometryAndAnEditWritesOnlyItsComponent)
{
    auto object = makeEntity<HomeObject>();
    // The symbol's size is what the scale is measured against. The size of 2 by 1 set below, over
    // a symbol of 1000 by 500, gives 2000 / 1000 and 1000 / 500, hence 2.00 on both axes.
    object->setSymbolSize(Vector2(1000, 500));
    QCommonPropertyWidget* editor = editorFor(object.get());
    // Joins the texts of a vector row's boxes with spaces, so that one string comparison covers
    // the three components and their decimals.
    const auto shown = [editor](const char* fieldName) {
        QStringList texts;
        for (QDoubleSpinBox* box : rowOf<QV3PropertyRow>(editor, fieldName)->spinBoxes())
            texts << box->text();
        return texts.join(' ').toStdString();
    };
    // The command is pushed while the object is still at its old place, which is the state undo
    // returns to; the setters that follow produce the state redo brings back.
    commands.push(new EntityTransformCommand(object.get(), object.get(), object.get()));
    object->setPosition(Vector2(1.234f, 2.5f));
    object->setSize(Vector2(2, 1));
    object->setRotation(30);
    EXPECT_EQ(shown("position"), "1234 2500 0");
    EXPECT_EQ(shown("scale"), "2.00 2.00 1.00");
    EXPECT_EQ(shown("rotate"), "0.00 0.00 30.00");
    commands.undo();
    EXPECT_EQ(shown("position"), "0 0 0");
    EXPECT_EQ(shown("scale"), "1.00 1.00 1.00");
    EXPECT_EQ(shown("rotate"), "0.00 0.00 0.00");
    commands.redo();
    EXPECT_EQ(shown("position"), "1234 2500 0");

    QDoubleSpinBox* height = rowOf<QV3PropertyRow>(editor, "position")->spinBoxes()[2];
    // Selecting everything first makes the typed digits replace the old number instead of being
    // added to it.
    QTest::keyClick(height, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(height, "750");
    // The keystrokes pass through 7, 75 and 750. If a reload reformatted the box in between or
    // moved its cursor, the final text would differ.
    EXPECT_EQ(height->text().toStdString(), "750");
    EXPECT_EQ(object->position3d(), Ogre::Vector3(1.234f, 2.5f, 0.75f));

    auto wall = makeEntity<HomeWall>();
    auto* heavy = rowFor<QBoolPropertyRow>(wall.get(), "isHeavy");
    wall->setHeavy(true);
    EXPECT_TRUE(heavy->checkBox()->isChecked());

    // A colour typed but not yet entered stays while the lamp moves, and gives way to a
    // change of the colour itself.
    auto light = makeEntity<HomePointLight>();
    QLineEdit* colour = rowFor<QColorPropertyRow>(light.get(), "color")->lineEdit();
    QTest::keyClick(colour, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(colour, "00ff");
    // Moving the lamp announces other fields than the colour, so the unfinished four digits must
    // survive it.
    light->setPosition(Vector2(1, 1));
    EXPECT_EQ(colour->text().toStdString(), "00ff");
    ClassDefinitionBase::Field* colourField = light->classDefinition()->findField("color");
    *static_cast<QColor*>(colourField->valueAddress(light.get())) = QColor(1, 2, 3);
    // The colour was stored through its address, which tells nobody; this emission names the
    // colour field, so its row reloads and drops the unfinished text.
    light->fieldChanged.emit(colourField, light.get());
    EXPECT_EQ(colour->text().toStdString(), "010203");
}

TEST_F(PropertyRowsTest, StringIsWrittenWhenEditingFinishesWithAChange)
{
    auto text = makeEntity<HomeText>();
    auto* row = rowFor<QStringPropertyRow>(text.get(), "text");
    // Finishing with the text the entity already holds counts as no edit, so leaving the box
    // untouched adds no step to the history.
    typeText(row->lineEdit(), text->text());
    EXPECT_EQ(commands.undoCount(), 0);
    typeText(row->lineEdit(), "客厅");
    EXPECT_EQ(text->text(), "客厅");
    EXPECT_EQ(commands.undoCount(), 1);
}

TEST_F(PropertyRowsTest, RowsOfAnEntityDestroyedWhileShownShowAndWriteNothing)
{
    auto wall = makeEntity<HomeWall>();
    QCommonPropertyWidget* editor = editorFor(wall.get());
    // isVisible is false for each child of a hidden window. Without showing the editor, the check
    // that the rows disappear would pass for the wrong reason, and the check that they return
    // would fail.
    editor->show();
    auto* thickness = rowOf<QFloatPropertyRow>(editor, "thickness");
    auto* heavy = rowOf<QBoolPropertyRow>(editor, "isHeavy");
    // Releases the wall while the editor still shows it. The row pointers taken above stay valid,
    // since the rows belong to the editor and not to the entity.
    wall.reset();

    for (QPropertyRowBase* row : editor->rows()) {
        EXPECT_EQ(row->entity(), nullptr);
        EXPECT_FALSE(row->editor()->isVisible()) << row->field()->name;
    }
    // The controls still exist and can change, but with no entity bound a change must add nothing
    // to the history.
    thickness->spinBox()->setValue(300);
    heavy->checkBox()->setChecked(true);
    EXPECT_EQ(commands.undoCount(), 0);

    auto next = makeEntity<HomeWall>();
    // Binding another wall brings the same row objects back into use and makes them visible again.
    editor->bindEntity(next.get());
    EXPECT_TRUE(thickness->editor()->isVisible());
    // The negated value guarantees a real change: setChecked with the state already shown emits
    // nothing, and no step would follow.
    heavy->checkBox()->setChecked(!next->isHeavy());
    EXPECT_EQ(commands.undoCount(), 1);
}

TEST_F(PropertyRowsTest, TitleWidthMovesEveryEditorAndRowsCanBeDisabledByField)
{
    auto wall = makeEntity<HomeWall>();
    QCommonPropertyWidget* editor = editorFor(wall.get());
    editor->setTitleWidth(125);
    for (QPropertyRowBase* row : editor->rows()) {
        EXPECT_EQ(row->titleLabel()->width(), 125);
        // An editor starts 5 pixels to the right of its title, so a title width of 125 puts it at
        // 130.
        EXPECT_EQ(row->editor()->x(), 130);
    }
    editor->setRowEnabled("isHeavy", false);
    EXPECT_FALSE(rowOf<QBoolPropertyRow>(editor, "isHeavy")->isEnabled());
    EXPECT_TRUE(rowOf<QFloatPropertyRow>(editor, "thickness")->isEnabled());
}

namespace {

// Answers the colour dialog that the next click opens: with a colour it is accepted with that
// colour, without one it is cancelled.
void answerColorDialog(std::optional<QColor> colour)
{
    // click() does not return until the modal dialog closes, so the answer must be queued
    // beforehand. The timer fires inside the dialog's own event loop, when the dialog is already
    // the active modal widget.
    QTimer::singleShot(0, [colour] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        // A failing ASSERT returns from this lambda alone, not from the test that queued it.
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->testOption(QColorDialog::ShowAlphaChannel));
        if (colour) {
            dialog->setCurrentColor(*colour);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

} // namespace

TEST_F(PropertyRowsTest, ColourDialogWritesTheChosenColourWithAlphaAndACancelChangesNothing)
{
    auto light = makeEntity<HomePointLight>();
    auto* row = rowFor<QColorPropertyRow>(light.get(), "color");
    const QColor before = light->color();

    answerColorDialog(std::nullopt);
    row->colorButton()->click();
    EXPECT_EQ(light->color(), before);
    EXPECT_EQ(commands.undoCount(), 0);

    answerColorDialog(QColor(10, 20, 30, 128));
    row->colorButton()->click();
    EXPECT_EQ(light->color(), QColor(10, 20, 30, 128));
    // The text holds red, green and blue only: 10, 20 and 30 become 0A, 14 and 1E. The alpha of
    // 128 is found in the entity and not in the box.
    EXPECT_EQ(row->lineEdit()->text(), "0A141E");
    EXPECT_TRUE(row->colorButton()->styleSheet().contains("#0A141E"));
    EXPECT_EQ(commands.undoCount(), 1);
}

TEST_F(PropertyRowsTest, TheSelectedObjectsEntityIsBound)
{
    auto wall = makeEntity<HomeWall>();
    wall->setScalarField("thickness", 0.3, true);
    // The temporary wall is destroyed at the end of this statement, leaving an editor without an
    // entity. Whatever is bound later must therefore come from the selection.
    QCommonPropertyWidget* editor = editorFor(makeEntity<HomeWall>().get());
    // A 3D object needs the engine's scene manager; a root without render system has one.
    QTemporaryDir programDir;
    QDir(programDir.path()).mkpath("engine");
    writeFileBytes(QByteArray("PluginFolder=" HOMEDESIGN_OGRE_PLUGIN_DIR "\nPlugin=Plugin_OctreeSceneManager\n"),
                   programDir.filePath("engine/ogreplugins.cfg"));
    // The engine's plugin configuration has just been written into the temporary directory, so the
    // application directory must point there before the 3D object is created.
    setAppDir(programDir.path());
    // A minimal 3D object: it carries an entity, and its applyEntity builds nothing.
    struct PanelObject : ObjectBase3d {
        using ObjectBase3d::ObjectBase3d;
        void applyEntity(HomeEntityBase*) override {}
    };
    auto* object = new PanelObject(wall.get(), nullptr);
    Q3dControlWidget* panel = editor;
    panel->setCurrentEntity(object, nullptr);
    panel->setSelectionDetail(nullptr);
    auto* thickness = rowOf<QFloatPropertyRow>(editor, "thickness");
    EXPECT_EQ(thickness->entity(), wall.get());
    // The row has loaded the selected wall's 0.3 m, shown as 300 mm.
    EXPECT_DOUBLE_EQ(thickness->spinBox()->value(), 300.0);
    // The order matters: the object goes before the engine whose scene it uses, and the
    // application directory is set anew last because the temporary one is deleted when the test
    // ends.
    object->destroy();
    RenderEngine::resetInstance();
    initAppDir();
}

TEST_F(PropertyRowsTest, AListenerThatThrowsTakesTheEditBack)
{
    ICommandManager registered;
    // The registry receives the address of a local variable, so it has to be reset before this
    // function returns.
    ServiceRegistry::instance()->registerService(&registered, ICommandManager::serviceId);
    PropertyEditRecorder recorderOfTheProgram(&registered, [this] { return now; });
    auto wall = makeEntity<HomeWall>();
    wall->setScalarField("thickness", 0.12, true);
    QCommonPropertyWidget* editor = editorFor(wall.get());
    // Edits of this editor now go to the local history instead of the fixture's. The fixture's
    // recorder is put back at the end, before the local one is destroyed.
    editor->setRecorder(&recorderOfTheProgram);
    wall->fieldChanged.connect([](ClassDefinitionBase::Field*, EntityBase*) { throw std::runtime_error("view"); });

    rowOf<QFloatPropertyRow>(editor, "thickness")->spinBox()->setValue(240);
    // The value was already written when the listener threw, so 0.12 here means it was restored,
    // and no step may remain for an edit that was taken back. An ASSERT failing at this point
    // would return early and skip the cleanup below, leaving pointers to destroyed locals.
    EXPECT_FLOAT_EQ(wall->thickness(), 0.12f);
    EXPECT_EQ(registered.undoCount(), 0);
    editor->setRecorder(&recorder);
    ServiceRegistry::instance()->reset();
}
