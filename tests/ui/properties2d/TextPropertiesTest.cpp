/*
 * Edits text labels through the controls of their properties widget and checks the label, the form
 * and the undo history after each edit. The form shows lengths in millimetres while the label
 * holds them in metres; rotation passes unscaled. Controls are driven as a user would drive them,
 * and the colour dialog is answered by an object that has to exist before the button is clicked,
 * because the click returns only when the dialog has closed.
 */
#include "ColourDialogAnswer.h"
#include "PropertyWidgetFixture.h"

#include "document/contents/HomeText.h"
#include "support/ShippedStyle.h"
#include "ui/properties2d/QTextProperties.h"
#include "ui_QTextProperties.h"

#include <QApplication>
#include <QColorDialog>
#include <QFont>
#include <QFontInfo>
#include <QFocusEvent>
#include <QtTest/QTest>
#include <functional>
#include <optional>

namespace {

class TextPropertiesTest : public PropertyWidgetFixture
{
protected:
    // The label is registered with the test's entities, which destroy it at the end unless it has
    // gone before. Font, size and colour keep their defaults.
    HomeText* label(const QString& content)
    {
        auto* text = entities.add(new HomeText);
        text->setText(content);
        return text;
    }
};

TEST_F(TextPropertiesTest, ShowsPositionAndFontSizeInMillimetres)
{
    HomeText* text = label("A");
    text->setPosition({1.5f, 2.25f});
    text->setRotation(30);
    auto* widget = show<QTextProperties>(text);
    const Ui::QTextProperties* form = widget->form();
    EXPECT_EQ(form->_spPositionX->text(), QStringLiteral("1500.0"));
    EXPECT_EQ(form->_spPositionY->text(), QStringLiteral("2250.0"));
    // A new label's font size is 1.0, so the box shows 1000 without the test setting it.
    EXPECT_EQ(form->_spSize->text(), QStringLiteral("1000"));
    EXPECT_EQ(form->_spRotate->text(), QStringLiteral("30.0"));
    EXPECT_EQ(form->_txText->toPlainText(), QStringLiteral("A"));
    EXPECT_EQ(form->_btnColor->styleSheet(), QStringLiteral("background-color: rgb(255,255,255)"));
}

TEST_F(TextPropertiesTest, FontSizeStepsByFiftyMillimetresAndTheLabelIsMeasuredAgain)
{
    HomeText* text = label(QStringLiteral("客厅"));
    auto* widget = show<QTextProperties>(text);
    int textChanges = 0;
    text->textChanged.connect([&] { ++textChanges; });

    widget->form()->_spSize->stepBy(1);
    EXPECT_FLOAT_EQ(text->fontSize(), 1.05f);
    widget->form()->_spSize->stepBy(2);
    EXPECT_FLOAT_EQ(text->fontSize(), 1.15f);
    // stepBy(2) sets the box once, from 1050 to 1150, so two calls give two changes and not three.
    EXPECT_EQ(textChanges, 2);
    // The test's clock has not moved between the calls, so both edits join one undo step, and undo
    // goes back to 1.0 instead of 1.05.
    EXPECT_EQ(commands.undoCount(), 1);

    // Measured with the same font metrics as a label made at that size.
    HomeText* same = entities.add(new HomeText);
    same->setScalarField("fontSize", 1.15, true);
    same->setText(QStringLiteral("客厅"));
    EXPECT_FLOAT_EQ(text->textSize().x, same->textSize().x);
    EXPECT_FLOAT_EQ(text->textSize().y, same->textSize().y);

    commands.undo();
    EXPECT_FLOAT_EQ(text->fontSize(), 1.0f);
}

// A box writes its own coordinate; the other stays as the text holds it, finer than the box
// shows it.
TEST_F(TextPropertiesTest, EachPositionBoxWritesItsCoordinateWhichMayLieBelowZero)
{
    HomeText* text = label("A");
    // In millimetres this is -2000.04, which the box shows as -2000.0. Writing both boxes back on
    // any edit would turn the stored value into -2, which the comparison after the X edit would
    // catch.
    text->setPosition({1, -2.00004f});
    auto* widget = show<QTextProperties>(text);
    EXPECT_EQ(widget->form()->_spPositionY->text(), QStringLiteral("-2000.0"));
    widget->form()->_spPositionX->setValue(3000);
    EXPECT_FLOAT_EQ(text->position().x, 3);
    EXPECT_EQ(text->position().y, -2.00004f);
    widget->form()->_spPositionY->setValue(-99999);
    EXPECT_FLOAT_EQ(text->position().y, -99.999f);
    // The edits of the two boxes share one step, so a single undo brings back both coordinates,
    // including the digits the box does not show.
    EXPECT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_FLOAT_EQ(text->position().x, 1);
    EXPECT_EQ(text->position().y, -2.00004f);
}

TEST_F(TextPropertiesTest, RotationIsStoredAsGiven)
{
    HomeText* text = label("A");
    auto* widget = show<QTextProperties>(text);
    // A full turn is kept as 360 and not folded to 0.
    widget->form()->_spRotate->setValue(360);
    EXPECT_FLOAT_EQ(text->rotation(), 360);
}

TEST_F(TextPropertiesTest, TypingIsOneStepUntilTheBoxIsLeft)
{
    HomeText* text = label("");
    auto* widget = show<QTextProperties>(text);
    QTest::keyClicks(widget->form()->_txText, "abc");
    EXPECT_EQ(text->text(), QStringLiteral("abc"));
    EXPECT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_EQ(text->text(), QString());

    // A pause does not split the typing; leaving the box ends the step.
    manager.refreshPropertyWidget();
    QTest::keyClicks(widget->form()->_txText, "x");
    advanceClock(2.5);
    QTest::keyClicks(widget->form()->_txText, "y");
    EXPECT_EQ(commands.undoCount(), 1);
    // The event is sent straight to the box, so the result does not depend on the test window
    // holding the real keyboard focus.
    QFocusEvent left(QEvent::FocusOut);
    QApplication::sendEvent(widget->form()->_txText, &left);
    QTest::keyClicks(widget->form()->_txText, "z");
    // The first typing was undone, so the two steps are "x" with "y", and "z".
    EXPECT_EQ(commands.undoCount(), 2);
}

TEST_F(TextPropertiesTest, PickingAListedFamilyWritesItAndMeasuresTheLabel)
{
    HomeText* text = label(QStringLiteral("客厅"));
    auto* widget = show<QTextProperties>(text);
    QFontComboBox* box = widget->form()->_cmbFont;
    ASSERT_GT(box->count(), 1);
    // Picks an entry that is not the current one, since setting the same index again emits no
    // change and would write nothing.
    const int other = box->currentIndex() == 0 ? 1 : 0;
    const QString family = box->itemText(other);
    int geometryChanges = 0;
    text->geometryChanged.connect([&](HomeEntityBase*) { ++geometryChanges; });

    box->setCurrentIndex(other);
    EXPECT_EQ(text->fontFamily(), family);
    EXPECT_EQ(geometryChanges, 1);
    // The comparison label has its family written straight into the field, and setText then
    // measures it in that family. Equal widths show that picking a family in the box measured the
    // label again.
    HomeText* same = entities.add(new HomeText);
    *static_cast<QString*>(same->classDefinition()->findField("fontFamily")->valueAddress(same)) = family;
    same->setText(QStringLiteral("客厅"));
    EXPECT_FLOAT_EQ(text->textSize().x, same->textSize().x);

    commands.undo();
    EXPECT_EQ(text->fontFamily(), HomeText::defaultFontFamily());
}

// A new label's family is not one of this system's fonts, and its 字体 box used to show
// nothing. It shows the family the label is drawn in, and showing it writes nothing.
TEST_F(TextPropertiesTest, AFamilyTheListDoesNotOfferShowsTheFamilyTheLabelIsDrawnInAndIsKept)
{
    // Fetches the widget before any label is shown, because the list of families is needed for the
    // conditions below.
    auto* widget = static_cast<QTextProperties*>(panel->widgetFor(8));
    QFontComboBox* box = widget->form()->_cmbFont;
    ASSERT_GT(box->count(), 1);
    HomeText* text = label("B");
    // The test makes sense only where the label's family is missing from the list, so it stops
    // here on a system that offers it.
    ASSERT_EQ(box->findText(text->fontFamily()), -1);
    // QFontInfo names the family the system really uses for the requested font, which may differ
    // from the one asked for.
    const QString drawnIn = QFontInfo(QFont(text->fontFamily())).family();
    const int drawnInIndex = box->findText(drawnIn);
    ASSERT_GE(drawnInIndex, 0) << drawnIn.toStdString();

    // Another family shown before, which a box left as it was would still show.
    HomeText* listed = label("A");
    show<QTextProperties>(listed);
    // This edit belongs to the listed label and makes the one undo step counted at the end. The
    // index avoids the expected family, so the box has to change when the other label is shown.
    box->setCurrentIndex(drawnInIndex == 0 ? 1 : 0);
    show<QTextProperties>(text);
    EXPECT_EQ(box->currentText(), drawnIn);
    EXPECT_EQ(text->fontFamily(), HomeText::defaultFontFamily());
    EXPECT_EQ(commands.undoCount(), 1) << "only the listed label's family was written";
}

TEST_F(TextPropertiesTest, CancelledColourDialogChangesNothing)
{
    HomeText* text = label("A");
    text->setScalarField("fontSize", 0.5, true);
    auto* widget = show<QTextProperties>(text);
    const QString buttonStyle = widget->form()->_btnColor->styleSheet();
    // An empty answer stands for cancelling the dialog.
    ColourDialogAnswer answer(std::nullopt);
    widget->form()->_btnColor->click();

    ASSERT_TRUE(answer.seen().shown);
    // The dialog has to open on the label's own colour with the alpha channel offered, or
    // confirming it unchanged could alter the label.
    EXPECT_EQ(answer.seen().initial, QColor(255, 255, 255, 255));
    EXPECT_TRUE(answer.seen().alphaShown);
    EXPECT_EQ(text->color(), QColor(255, 255, 255, 255));
    EXPECT_EQ(widget->form()->_btnColor->styleSheet(), buttonStyle);
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(TextPropertiesTest, ChosenColourKeepsItsAlphaWhileTheButtonShowsOnlyRedGreenBlue)
{
    HomeText* text = label("A");
    auto* widget = show<QTextProperties>(text);
    int textChanges = 0;
    int geometryChanges = 0;
    text->textChanged.connect([&] { ++textChanges; });
    text->geometryChanged.connect([&](HomeEntityBase*) { ++geometryChanges; });
    ColourDialogAnswer answer(QColor(10, 20, 30, 128));
    widget->form()->_btnColor->click();

    ASSERT_TRUE(answer.seen().shown);
    EXPECT_EQ(text->color(), QColor(10, 20, 30, 128));
    EXPECT_EQ(widget->form()->_btnColor->styleSheet(), QStringLiteral("background-color: rgb(10,20,30)"));
    EXPECT_EQ(textChanges, 1);
    // Colour does not affect the label's measured size, so only textChanged may fire.
    EXPECT_EQ(geometryChanges, 0);
    ASSERT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_EQ(text->color(), QColor(255, 255, 255, 255));
}

// The colour box paints the label's colour, under the program's own style sheet, whatever made
// it show: a colour chosen in the dialog, another label shown in the same panel (a new label is
// white, as the plan draws it on its dark ground), the first label again.
TEST_F(TextPropertiesTest, TheColourBoxPaintsTheLabelsColourUnderTheProgramsStyle)
{
    ShippedStyle style;
    HomeText* chosen = label("A");
    HomeText* white = label("B");
    auto* widget = show<QTextProperties>(chosen);
    const auto painted = [&] {
        QPushButton* box = widget->form()->_btnColor;
        // Reads the middle pixel of the button as it is really painted, since a style sheet string
        // alone does not show which rule won. name() leaves out alpha, so 200, 40, 20 reads as
        // #c82814 whatever the alpha is.
        return box->grab().toImage().pixelColor(box->width() / 2, box->height() / 2).name().toStdString();
    };
    {
        ColourDialogAnswer answer(QColor(200, 40, 20, 128));
        widget->form()->_btnColor->click();
        ASSERT_TRUE(answer.seen().shown);
    }
    EXPECT_EQ(painted(), "#c82814");
    show<QTextProperties>(white);
    EXPECT_EQ(painted(), "#ffffff");
    show<QTextProperties>(chosen);
    EXPECT_EQ(painted(), "#c82814");
}

// The dialog runs its own event loop; the label may be undone or end before it closes.
TEST_F(TextPropertiesTest, AColourChosenForALabelThatWentMeanwhileIsDropped)
{
    // The two ways differ in what is left behind: a label out of life still exists as an object, a
    // destroyed one does not.
    const std::function<void(HomeText*)> goings[] = {
        [](HomeText* text) { text->setAlive(false); },
        [](HomeText* text) { text->destroy(); },
    };
    for (const auto& go : goings) {
        HomeText* text = label("A");
        auto* widget = show<QTextProperties>(text);
        // Tells after the dialog whether the label still exists, so that its colour is read only
        // in that case.
        WeakRef<HomeEntityBase> watched(text);
        // The function runs during the dialog, so the label is gone by the time the widget
        // receives the colour.
        ColourDialogAnswer answer(QColor(10, 20, 30), [&] { go(text); });
        widget->form()->_btnColor->click();
        ASSERT_TRUE(answer.seen().shown);
        if (watched) {
            EXPECT_EQ(text->color(), QColor(255, 255, 255, 255));
        }
        EXPECT_EQ(commands.undoCount(), 0);
    }
}

} // namespace
