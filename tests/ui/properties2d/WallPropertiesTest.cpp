/*
 * Drives the wall panel's form as a user would and checks what reaches the wall. In these tests a
 * wall is made, shown in the panel, and then edited through the form's spin boxes and check box.
 * The boxes work in millimetres, the wall in metres. Each edit should appear both in the wall's
 * own values and as steps in the undo history, so several tests also count steps and undo them.
 */
#include "PropertyWidgetFixture.h"

#include "document/contents/HomeDoor.h"
#include "document/contents/HomeWindow.h"
#include "ui/properties2d/QWallProperties.h"
#include "ui_QWallProperties.h"

namespace {

using WallPropertiesTest = PropertyWidgetFixture;

void expectAt(const Vector2& actual, const Vector2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

TEST_F(WallPropertiesTest, DirectionNamesTheModeAndAFreeWallsLengthCannotBeEntered)
{
    const struct {
        Vector2 p1, p2;
        const char* direction;
        bool lengthEditable;
    } cases[] = {
        {{0, 0}, {4, 0}, "横向", true},
        {{0, 0}, {0, 3}, "纵向", true},
        {{0, 0}, {3, 4}, "自由", false},
        // After a free wall, an axis-aligned one gets its length box back.
        {{0, 1}, {2, 1}, "横向", true},
    };
    for (const auto& c : cases) {
        auto* widget = show<QWallProperties>(entities.wall(c.p1, c.p2));
        const Ui::QWallProperties* form = widget->form();
        EXPECT_EQ(form->_lbDirection->text(), QString::fromUtf8(c.direction));
        EXPECT_EQ(form->_spLength->isEnabled(), c.lengthEditable) << c.direction;
        // isVisible() is true only if the parents are shown as well, so the free-wall case also
        // needs the panel itself on screen.
        EXPECT_EQ(form->_lbFreeForbit->isVisible(), !c.lengthEditable) << c.direction;
        EXPECT_TRUE(form->_spThickness->isEnabled());
        EXPECT_TRUE(form->_chIsHeavy->isEnabled());
        EXPECT_TRUE(form->_spOffset->isEnabled());
    }
    // The last wall is axis-aligned, so the notice is hidden by now; its text and style can be
    // read all the same.
    auto* widget = static_cast<QWallProperties*>(panel->widgetFor(1));
    EXPECT_EQ(widget->form()->_lbFreeForbit->text(), QStringLiteral("自由墙不能用输入改变长度"));
    EXPECT_EQ(widget->form()->_lbFreeForbit->styleSheet(), QStringLiteral("color:#ff0000"));
}

TEST_F(WallPropertiesTest, ShowsLengthsInMillimetres)
{
    HomeWall* wall = entities.wall({0, 0}, {3.25f, 0});
    wall->setScalarField("thickness", 0.12, true);
    wall->setScalarField("offset", -0.05, true);
    auto* widget = show<QWallProperties>(wall);
    // Thickness shows one decimal, offset and length none: 0.12 m reads 120.0, -0.05 m reads -50.
    EXPECT_EQ(widget->form()->_spThickness->text(), QStringLiteral("120.0"));
    EXPECT_EQ(widget->form()->_spOffset->text(), QStringLiteral("-50"));
    EXPECT_EQ(widget->form()->_spLength->text(), QStringLiteral("3250"));
    EXPECT_FALSE(widget->form()->_chIsHeavy->isChecked());
}

TEST_F(WallPropertiesTest, LengthMovesTheSecondEndAlongTheWallAndTheJoinedWallsFollow)
{
    // The second end lies left of the first: the length is laid along the wall's own way.
    HomeWall* wall = entities.wall({1, 2}, {-1, 2});
    HomeWall* joined = entities.wall({-1, 2}, {-1, 5});
    HomeWall::linkWalls(wall, HomeWall::End, joined, HomeWall::Start);
    auto* widget = show<QWallProperties>(wall);

    // The first end stays put. The wall runs towards negative x, so 3500 mm puts the second end at
    // 1 - 3.5 = -2.5, and the linked start of the other wall goes with it.
    widget->form()->_spLength->setValue(3500);
    expectAt(wall->position1(), {1, 2});
    expectAt(wall->position2(), {-2.5f, 2});
    expectAt(joined->position1(), {-2.5f, 2});
    ASSERT_EQ(commands.undoCount(), 1);

    // The clock has not moved since the last edit, yet this is a second step, unlike thickness
    // edits. Two undos are therefore needed to get back to x = -1.
    widget->form()->_spLength->setValue(3000);
    EXPECT_EQ(commands.undoCount(), 2) << "every length change is its own step";
    commands.undo();
    commands.undo();
    expectAt(wall->position2(), {-1, 2});
    expectAt(joined->position1(), {-1, 2});
}

TEST_F(WallPropertiesTest, ALengthEditOfAWallWithoutLengthChangesNothing)
{
    // Both ends coincide, so there is no direction to lay the 2 m along; neither the wall nor the
    // history may change.
    HomeWall* wall = entities.wall({1, 1}, {1, 1});
    auto* widget = show<QWallProperties>(wall);
    widget->form()->_spLength->setValue(2000);
    expectAt(wall->position1(), {1, 1});
    expectAt(wall->position2(), {1, 1});
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(WallPropertiesTest, ThicknessEditsWithinTwoSecondsUndoAsOneStep)
{
    HomeWall* wall = entities.wall({0, 0}, {4, 0});
    auto* widget = show<QWallProperties>(wall);
    QDoubleSpinBox* box = widget->form()->_spThickness;

    box->setValue(150);
    advanceClock(1.5);
    box->setValue(180);
    // The limit counts from the previous edit, not the first: this one comes 3.4 s after the 150
    // but only 1.9 s after the 180, and still joins the step.
    advanceClock(1.9);
    box->setValue(240);
    EXPECT_FLOAT_EQ(wall->thickness(), 0.24f);
    EXPECT_EQ(commands.undoCount(), 1);

    advanceClock(2.5);
    box->setValue(300);
    EXPECT_EQ(commands.undoCount(), 2);
    commands.undo();
    EXPECT_FLOAT_EQ(wall->thickness(), 0.24f);
    // The merged step goes back to the thickness before its first edit, passing over 150 and 180.
    commands.undo();
    EXPECT_FLOAT_EQ(wall->thickness(), 0.12f);
}

TEST_F(WallPropertiesTest, ThicknessAndOffsetAreStoredInMetres)
{
    HomeWall* wall = entities.wall({0, 0}, {4, 0});
    auto* widget = show<QWallProperties>(wall);
    widget->form()->_spThickness->setValue(180.5);
    // A spin box clamps values to its range, so this also shows that the offset box reaches down
    // to -9999 mm.
    widget->form()->_spOffset->setValue(-9999);
    EXPECT_FLOAT_EQ(wall->thickness(), 0.1805f);
    EXPECT_FLOAT_EQ(wall->offset(), -9.999f);
    commands.undo();
    EXPECT_FLOAT_EQ(wall->offset(), 0);
}

TEST_F(WallPropertiesTest, LoadBearingHidesTheWallsOpeningsInThePlan)
{
    HomeWall* wall = entities.wall({0, 0}, {4, 0});
    auto* door = new HomeDoor;
    auto* window = new HomeWindow;
    wall->addAttachment(door);
    wall->addAttachment(window);
    auto* widget = show<QWallProperties>(wall);

    widget->form()->_chIsHeavy->setChecked(true);
    EXPECT_TRUE(wall->isHeavy());
    EXPECT_FALSE(door->isVisible(false));
    EXPECT_FALSE(window->isVisible(false));
    // The flag and the hiding of both openings make up a single step.
    EXPECT_EQ(commands.undoCount(), 1);

    widget->form()->_chIsHeavy->setChecked(false);
    EXPECT_FALSE(wall->isHeavy());
    EXPECT_TRUE(door->isVisible(false));
    EXPECT_TRUE(window->isVisible(false));

    // Undo and redo of the flag hide and show the openings as the edit did.
    advanceClock(3);
    widget->form()->_chIsHeavy->setChecked(true);
    commands.undo();
    EXPECT_FALSE(wall->isHeavy());
    EXPECT_TRUE(door->isVisible(false));
    commands.redo();
    EXPECT_TRUE(wall->isHeavy());
    EXPECT_FALSE(door->isVisible(false));
}

} // namespace
