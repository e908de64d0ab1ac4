/*
 * Edits doors and windows through their 2D property widgets, each opening attached to a wall 5 m
 * long. A test makes the opening with inWall, opens its widget with show, then types into boxes or
 * clicks buttons and reads the opening back. Boxes hold millimetres and fields metres; width and
 * position are limited by the wall, and the limited width is shown again in its box, while a
 * window's depth is stored as typed. Quick edits merge into one undo step, which the tests check
 * through the command history.
 */
#include "PropertyWidgetFixture.h"

#include "document/contents/HomeDoor.h"
#include "document/contents/HomeWindow.h"
#include "ui/properties2d/QDoorProperties.h"
#include "ui/properties2d/QWindowProperties.h"
#include "ui_QDoorProperties.h"
#include "ui_QWindowProperties.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

class OpeningPropertiesTest : public PropertyWidgetFixture
{
protected:
    // An opening in a wall 5 m long.
    template<class Opening>
    Opening* inWall(float position, float width)
    {
        // Each call makes a new wall, so openings in one test never share a wall, and `wall`
        // points to the latest one.
        wall = entities.wall({0, 0}, {5, 0});
        auto* opening = new Opening;
        // Width and position are set before attaching, so the opening joins the wall with its
        // final extent.
        opening->setScalarField("width", width, true);
        opening->setScalarField("position", position, true);
        wall->addAttachment(opening);
        return opening;
    }

    HomeWall* wall = nullptr;
};

TEST_F(OpeningPropertiesTest, DoorKindChecksItsButton)
{
    HomeDoor* door = inWall<HomeDoor>(1, 0.9f);
    auto* widget = show<QDoorProperties>(door);
    const Ui::QDoorProperties* form = widget->form();
    const struct {
        int kind;
        QRadioButton* button;
        const char* text;
    } cases[] = {
        {0, form->_rdNormal, "平开门"},
        {1, form->_rdDouble, "双开门"},
        {2, form->_rdDoubleSlide, "双推拉门"},
        {3, form->_rdSingleSlide, "单推拉门"},
    };
    for (const auto& c : cases) {
        // Sets the field directly, not through the widget, so the refresh has to bring the buttons
        // up to date.
        door->setScalarField("doorType", c.kind, true);
        manager.refreshPropertyWidget();
        EXPECT_TRUE(c.button->isChecked()) << c.kind;
        EXPECT_EQ(c.button->text(), QString::fromUtf8(c.text));
        // Checks the other buttons too: a refresh that checked the new one and left the old one
        // checked would fail here.
        for (const auto& other : cases)
            EXPECT_EQ(other.button->isChecked(), other.kind == c.kind);
    }
    // Kind 2 is the left of the second row, kind 3 the right.
    EXPECT_EQ(form->_rdDoubleSlide->pos(), QPoint(10, 40));
    EXPECT_EQ(form->_rdSingleSlide->pos(), QPoint(110, 40));

    // Kind 3 was checked last, so this shows that a refresh clears the old mark when no button
    // fits the new kind.
    door->setScalarField("doorType", 7, true);
    manager.refreshPropertyWidget();
    for (const auto& c : cases)
        EXPECT_FALSE(c.button->isChecked()) << "a kind without a button checks none";
    // Loading values into the buttons must not count as a click, or each refresh would add an edit
    // to the history.
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(OpeningPropertiesTest, ClickingAKindSetsItAsOneUndoStep)
{
    HomeDoor* door = inWall<HomeDoor>(1, 0.9f);
    auto* widget = show<QDoorProperties>(door);
    widget->form()->_rdSingleSlide->click();
    EXPECT_EQ(door->getDoorType(), HomeDoor::SingleSliding);
    widget->form()->_rdDouble->click();
    EXPECT_EQ(door->getDoorType(), HomeDoor::DoubleHinged);
    // The clock stood still between the clicks, so undoing goes straight back to the first kind,
    // not to the sliding door in between.
    EXPECT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_EQ(door->getDoorType(), HomeDoor::SingleHinged);
}

TEST_F(OpeningPropertiesTest, OpenDirectionStepsByTwoForADoubleDoorAndByOneOtherwise)
{
    // The values expected after each click, starting from 0. A double door goes 0, 2, 0; the
    // others go 0, 1, 2, 3, 0.
    const struct {
        int kind;
        std::vector<int> steps;
    } cases[] = {
        {1, {2, 0}},
        {0, {1, 2, 3, 0}},
        {2, {1, 2, 3, 0}},
        {3, {1, 2, 3, 0}},
    };
    for (const auto& c : cases) {
        // A fresh door for each kind, so that the direction starts at 0 again.
        HomeDoor* door = inWall<HomeDoor>(1, 0.9f);
        door->setScalarField("doorType", c.kind, true);
        auto* widget = show<QDoorProperties>(door);
        EXPECT_EQ(widget->form()->_btnOpenDirection->text(), QStringLiteral("改变开门方向"));
        for (int expected : c.steps) {
            widget->form()->_btnOpenDirection->click();
            EXPECT_EQ(door->getOpenType(), expected) << "kind " << c.kind;
        }
    }
}

TEST_F(OpeningPropertiesTest, QuickOpenDirectionClicksUndoAsOneStep)
{
    HomeDoor* door = inWall<HomeDoor>(1, 0.9f);
    auto* widget = show<QDoorProperties>(door);
    // The clicks fall at 0, 0.5 and 1 second, near enough to merge, so one undo goes from 3 back
    // to 0.
    for (int i = 0; i < 3; ++i) {
        widget->form()->_btnOpenDirection->click();
        advanceClock(0.5);
    }
    EXPECT_EQ(door->getOpenType(), 3);
    EXPECT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_EQ(door->getOpenType(), 0);
}

TEST_F(OpeningPropertiesTest, WidthPastTheWallsEndIsStoredClamped)
{
    HomeDoor* door = inWall<HomeDoor>(4, 0.8f);
    auto* doorWidget = show<QDoorProperties>(door);
    // With its near edge at 4 m, the door has 5 - 4 = 1 m left, so 2.5 m becomes 1 m.
    doorWidget->form()->_spWidth->setValue(2500);
    EXPECT_FLOAT_EQ(door->getWidth(), 1.0f);
    EXPECT_EQ(doorWidget->form()->_spWidth->value(), 1000) << "the box shows what was stored";

    HomeWindow* window = inWall<HomeWindow>(3.5f, 1);
    auto* windowWidget = show<QWindowProperties>(window);
    // From 3.5 m there are 1.5 m left, so 1800.5 is cut to 1.5 m. The 1200 below fits and is
    // stored unchanged.
    windowWidget->form()->_spWidth->setValue(1800.5);
    EXPECT_FLOAT_EQ(window->getWidth(), 1.5f);
    windowWidget->form()->_spWidth->setValue(1200);
    EXPECT_FLOAT_EQ(window->getWidth(), 1.2f);
}

// Openings stay inside their wall, as placing them keeps them: the near edge lies between
// the wall's start and its length less the opening's width.
TEST_F(OpeningPropertiesTest, PositionIsKeptWithinTheWall)
{
    // The opening is 1 m wide, so its near edge can go no further than 5 - 1 = 4 m. 4000 just
    // fits; 4500 would end at 5.5 m and is brought back to 4.
    const struct {
        double typed;
        float stored;
    } cases[] = {
        {1500, 1.5f},
        {4000, 4.0f},
        {4500, 4.0f},
        {99999, 4.0f},
        {0, 0.0f},
    };
    for (const auto& c : cases) {
        HomeDoor* door = inWall<HomeDoor>(1, 1);
        show<QDoorProperties>(door)->form()->_spPosition->setValue(c.typed);
        EXPECT_FLOAT_EQ(door->getPosition(), c.stored) << c.typed;

        HomeWindow* window = inWall<HomeWindow>(1, 1);
        // The window's position box ends at 9999, the door's at 99999. Both lie past the 4 m
        // limit, so the stored value is the same.
        show<QWindowProperties>(window)->form()->_spPosition->setValue(std::min(c.typed, 9999.0));
        EXPECT_FLOAT_EQ(window->getPosition(), c.stored) << c.typed;
    }
}

TEST_F(OpeningPropertiesTest, AnOpeningWiderThanItsWallSitsAtItsStart)
{
    HomeDoor* door = inWall<HomeDoor>(0, 5);
    // Widened after attaching, so the limit for the near edge is 5 - 6 = -1 m. The start of the
    // wall must win over that negative limit, and moving the door must not change its width.
    door->setScalarField("width", 6.0f, true);
    show<QDoorProperties>(door)->form()->_spPosition->setValue(700);
    EXPECT_FLOAT_EQ(door->getPosition(), 0);
    EXPECT_FLOAT_EQ(door->getWidth(), 6.0f);
}

TEST_F(OpeningPropertiesTest, WindowDepthIsStoredAsGivenAndRebuildsTheWindow)
{
    HomeWindow* window = inWall<HomeWindow>(1, 1);
    auto* widget = show<QWindowProperties>(window);
    int geometryChanges = 0;
    int fieldChanges = 0;
    // Connected after the widget is shown, so only the edits below are counted.
    window->geometryChanged.connect([&](HomeEntityBase*) { ++geometryChanges; });
    window->fieldChanged.connect([&](ClassDefinitionBase::Field*, EntityBase*) { ++fieldChanges; });

    // Each depth differs from the one before, so each setValue is a real change; 0 comes second
    // because the window already starts at 0. -9999 is stored as -9.999 m, with no limit from the
    // wall.
    for (double depth : {350.0, 0.0, -9999.0}) {
        widget->form()->_spOffset->setValue(depth);
        EXPECT_FLOAT_EQ(window->getOffset(), static_cast<float>(depth * 0.001)) << depth;
    }
    // One geometry signal per edit and no field signal. Counted before the undo, whose own signals
    // would otherwise be mixed in.
    EXPECT_EQ(geometryChanges, 3);
    EXPECT_EQ(fieldChanges, 0);
    EXPECT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_FLOAT_EQ(window->getOffset(), 0);
}

TEST_F(OpeningPropertiesTest, ShowsWidthAndPositionInMillimetres)
{
    HomeWindow* window = inWall<HomeWindow>(1.25f, 0.9f);
    // Set before the widget is shown, so no refresh is needed for the box to read -400.0.
    window->setScalarField("offset", -0.4, true);
    auto* widget = show<QWindowProperties>(window);
    EXPECT_EQ(widget->form()->_spWidth->text(), QStringLiteral("900.0"));
    EXPECT_EQ(widget->form()->_spPosition->text(), QStringLiteral("1250.0"));
    EXPECT_EQ(widget->form()->_spOffset->text(), QStringLiteral("-400.0"));
    EXPECT_EQ(widget->form()->_spPosition->maximum(), 9999);

    HomeDoor* door = inWall<HomeDoor>(2.5f, 0.8f);
    auto* doorWidget = show<QDoorProperties>(door);
    EXPECT_EQ(doorWidget->form()->_spWidth->text(), QStringLiteral("800.0"));
    EXPECT_EQ(doorWidget->form()->_spPosition->text(), QStringLiteral("2500.0"));
    EXPECT_EQ(doorWidget->form()->_spPosition->maximum(), 99999);
}

} // namespace
