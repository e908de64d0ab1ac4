/*
 * Drives the properties panel through its manager and checks which widget it shows, where it
 * stands, what it is titled and when it lets go of its entity. Most tests show an entity, then
 * change the entity, the panel or the hide button, and read the result from the panel and from the
 * form's controls. The undo count is the second witness: loading, refreshing and late control
 * signals must leave it at 0. The widgets belong to the panel and stay usable after being hidden,
 * which is why tests go on using a widget whose entity has gone.
 */
#include "PropertyWidgetFixture.h"

#include "document/contents/HomeCeiling.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomeText.h"
#include "document/contents/HomeWindow.h"
#include "foundation/CreateEntityCommand.h"
#include "ui/properties2d/QAreaProperties.h"
#include "ui/properties2d/QDoorProperties.h"
#include "ui/properties2d/QObjectProperties.h"
#include "ui/properties2d/QPillarProperties.h"
#include "ui/properties2d/QTextProperties.h"
#include "ui/properties2d/QWallProperties.h"
#include "ui/properties2d/QWindowProperties.h"
#include "ui_QDoorProperties.h"
#include "ui_QPropertiesPanel.h"
#include "ui_QWallProperties.h"

#include <QToolButton>
#include <functional>

namespace {

using PropertiesPanelTest = PropertyWidgetFixture;

// Makes a new wall, 5 long, for each door. Only the wall is registered with the test's entities;
// the door is reached through its attachment to it.
HomeDoor* doorIn(TestEntities& entities, float position, float width)
{
    HomeWall* wall = entities.wall({0, 0}, {5, 0});
    auto* door = new HomeDoor;
    door->setScalarField("width", width, true);
    door->setScalarField("position", position, true);
    wall->addAttachment(door);
    return door;
}

// The fixture has already asked for the widgets once to give them a recorder, so this looks at
// widgets that exist but have not been placed. The ids are the keys widgetFor takes, and the
// dynamic_cast in each row proves the concrete class behind the common interface.
TEST_F(PropertiesPanelTest, MakesOneWidgetOfItsKindForEachSupportedType)
{
    const struct {
        int typeId;
        const char* title;
        std::function<bool(IPropertyWidget*)> isKind;
    } cases[] = {
        {1, "墙体属性", [](IPropertyWidget* w) { return dynamic_cast<QWallProperties*>(w) != nullptr; }},
        {2, "门属性", [](IPropertyWidget* w) { return dynamic_cast<QDoorProperties*>(w) != nullptr; }},
        {3, "窗户属性", [](IPropertyWidget* w) { return dynamic_cast<QWindowProperties*>(w) != nullptr; }},
        {4, "物件属性", [](IPropertyWidget* w) { return dynamic_cast<QObjectProperties*>(w) != nullptr; }},
        {7, "柱子属性", [](IPropertyWidget* w) { return dynamic_cast<QPillarProperties*>(w) != nullptr; }},
        {8, "文本对象属性", [](IPropertyWidget* w) { return dynamic_cast<QTextProperties*>(w) != nullptr; }},
        {10, "区域属性", [](IPropertyWidget* w) { return dynamic_cast<QAreaProperties*>(w) != nullptr; }},
    };
    for (const auto& c : cases) {
        IPropertyWidget* widget = panel->widgetFor(c.typeId);
        ASSERT_NE(widget, nullptr) << c.typeId;
        EXPECT_TRUE(c.isKind(widget)) << c.typeId;
        EXPECT_EQ(widget->windowTitle(), QString::fromUtf8(c.title));
        // A widget gets the panel as its parent only when it is shown, as the wall test below
        // checks.
        EXPECT_EQ(widget->parent(), nullptr) << "not shown yet";
    }
    // An id without a widget gives null, which callers have to expect; the fixture checks for it
    // too.
    EXPECT_EQ(panel->widgetFor(15), nullptr);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("对象属性"));
    EXPECT_EQ(panel->form()->_btnHide->text(), QStringLiteral("隐藏属性窗口"));
    EXPECT_EQ(manager.propertiesPanel(), panel.get());
}

// Compares only controls that take Tab focus and whose names begin with an underscore, so labels
// and the inner parts of spin boxes do not matter. Adding an editor to one of these forms, or
// moving it in the tab order, means changing its row here.
TEST_F(PropertiesPanelTest, FormsTabThroughTheirEditorsInOrder)
{
    const struct {
        int typeId;
        QStringList order;
    } cases[] = {
        {1, {"_spThickness", "_spLength", "_chIsHeavy", "_spOffset"}},
        {2, {"_rdNormal", "_rdDouble", "_rdDoubleSlide", "_rdSingleSlide", "_spWidth", "_btnOpenDirection", "_spPosition"}},
        {3, {"_spWidth", "_spPosition", "_spOffset"}},
        {4, {"_spWidth", "_spHeight", "_spPositionX", "_spPositionY", "_spRotate"}},
        {7, {"_spWidth", "_spHeight", "_spPositionX", "_spPositionY"}},
        {8, {"_spRotate", "_spPositionX", "_spPositionY", "_txText", "_cmbFont", "_spSize", "_btnColor"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tabOrder(panel->widgetFor(c.typeId)), c.order) << c.typeId;
}

TEST_F(PropertiesPanelTest, WallAtAScreenPointShowsItsWidgetBesideIt)
{
    HomeWall* wall = entities.wall({0, 0}, {4, 0});
    auto* widget = show<QWallProperties>(wall, Vector2(500, 300));

    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("墙体属性"));
    // The panel stands 80 to the right of the point and 30 above it: (500, 300) gives (580, 270).
    EXPECT_EQ(panel->pos(), QPoint(580, 270));
    EXPECT_EQ(panel->placedWidget(), widget);
    EXPECT_EQ(widget->parentWidget(), panel.get());
    EXPECT_EQ(widget->pos(), QPoint(0, 30));
    EXPECT_TRUE(widget->isVisible());
    // The top 30 pixels hold the button strip. The widget starts below it, so the panel is the
    // widget's height of 180 plus 30.
    EXPECT_EQ(panel->size(), QSize(215, 180 + 30));
    EXPECT_EQ(panel->currentEntity(), wall);
}

TEST_F(PropertiesPanelTest, ScreenPointIsTruncatedToWholePixels)
{
    HomeWall* wall = entities.wall({0, 0}, {4, 0});
    // Calls the panel directly, because the manager takes a QPoint that is already whole. 10.9
    // becomes 10 and gives 90, 40.7 becomes 40 and gives 10; rounding would give 91 and 11.
    panel->showEntity(wall, Vector2(10.9f, 40.7f));
    EXPECT_EQ(panel->pos(), QPoint(90, 10));
}

TEST_F(PropertiesPanelTest, AnEntityWithoutWidgetHidesThePanelAndLaterRefreshesDoNothing)
{
    // Functions rather than entities, so that each unsupported entity is made only after its
    // round's wall is on show.
    const std::function<HomeEntityBase*()> unsupported[] = {
        [this] { return entities.add(new HomeLampLight); },
        [this] { return entities.add(new HomeCeiling); },
    };
    for (const auto& make : unsupported) {
        HomeWall* wall = entities.wall({0, 0}, {4, 0});
        auto* widget = show<QWallProperties>(wall);
        ASSERT_TRUE(panel->isVisible());

        manager.showEntityProperties(make(), QPoint(100, 100));
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(panel->currentWidget(), nullptr);
        EXPECT_EQ(panel->currentEntity(), nullptr);
        EXPECT_EQ(panel->placedWidget(), nullptr);
        EXPECT_FALSE(widget->isVisible());
        EXPECT_EQ(panel->windowTitle(), QStringLiteral("对象属性"));

        // The wall is still alive and its widget still exists, so a refresh that reached the old
        // widget would show up as a changed thickness.
        const double shown = widget->form()->_spThickness->value();
        wall->setScalarField("thickness", 0.3, true);
        manager.refreshPropertyWidget();
        EXPECT_EQ(widget->form()->_spThickness->value(), shown);
        EXPECT_FALSE(panel->isVisible());
    }
}

TEST_F(PropertiesPanelTest, RefreshReloadsTheShownWidgetFromItsEntity)
{
    HomeWall* wall = entities.wall({0, 0}, {4, 0});
    auto* widget = show<QWallProperties>(wall);
    // Moves the end straight on the wall, past the form. The length becomes 6, shown as 6000, and
    // since no control was edited there is nothing to undo.
    wall->setPosition2({6, 0});
    manager.refreshPropertyWidget();
    EXPECT_EQ(widget->form()->_spLength->value(), 6000);
    EXPECT_EQ(commands.undoCount(), 0);
}

// The button switches auto-show, not visibility. Switching it off also hides the panel, but
// switching it on leaves the panel as it is. A selection made while it is off still loads its
// entity, so that opening the panel by hand shows the current one.
TEST_F(PropertiesPanelTest, HideButtonKeepsSelectionsFromShowingThePanelUntilPressedAgain)
{
    QToolButton* button = panel->form()->_btnHide;
    show<QWallProperties>(entities.wall({0, 0}, {4, 0}));
    button->click();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("自动显示属性"));
    EXPECT_FALSE(manager.isAutoShowProperties());

    HomeWall* next = entities.wall({0, 1}, {4, 1});
    show<QWallProperties>(next);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->currentEntity(), next) << "loaded all the same";

    // The rotate tool's properties grip opens it by hand.
    manager.showPropertiesPanel();
    EXPECT_TRUE(panel->isVisible());
    // Opening by hand leaves auto-show off, so the button still offers to turn it on and the next
    // click does that instead of hiding the panel.
    EXPECT_EQ(button->text(), QStringLiteral("自动显示属性"));

    button->click();
    EXPECT_EQ(button->text(), QStringLiteral("隐藏属性窗口"));
    EXPECT_TRUE(manager.isAutoShowProperties());
    EXPECT_TRUE(panel->isVisible()) << "turning auto-show on neither shows nor hides";
    show<QWallProperties>(entities.wall({0, 2}, {4, 2}));
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(PropertiesPanelTest, DoorAfterWallTakesThePlaceAndSizeOfTheWallWidget)
{
    auto* wallWidget = show<QWallProperties>(entities.wall({0, 0}, {4, 0}));
    auto* doorWidget = show<QDoorProperties>(doorIn(entities, 1, 0.9f));

    EXPECT_FALSE(wallWidget->isVisible());
    EXPECT_TRUE(doorWidget->isVisible());
    EXPECT_EQ(panel->placedWidget(), doorWidget);
    EXPECT_EQ(panel->size(), QSize(doorWidget->width(), doorWidget->height() + 30));
    // The wall's panel was 215 by 210; the panel has to take the door widget's size instead of
    // keeping the old one.
    EXPECT_EQ(panel->size(), QSize(236, 204 + 30));
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("门属性"));
}

// The panel must drop its pointer when the entity ends, without being told by the caller. The wall
// is not read after destroy(), so the undo count alone shows that the late edits went nowhere.
TEST_F(PropertiesPanelTest, AnEntityDestroyedWhileShownIsForgottenAndTheWidgetWritesNothing)
{
    HomeWall* wall = entities.wall({0, 0}, {4, 0});
    auto* widget = show<QWallProperties>(wall);
    wall->destroy();

    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->currentEntity(), nullptr);
    EXPECT_EQ(panel->currentWidget(), nullptr);
    manager.refreshPropertyWidget();
    // A control that fires late finds no entity to write into.
    widget->form()->_spThickness->setValue(250);
    widget->form()->_spLength->setValue(9000);
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(PropertiesPanelTest, AnEntityUndoneWhileShownIsForgottenAndNoLongerEdited)
{
    HomeWall* wall = entities.wall({0, 0}, {4, 0});
    // Puts the wall's creation on the undo history, so that undo takes the wall out of life
    // without deleting it. That is why its thickness can still be read below.
    commands.push(new CreateEntityCommand(wall, false));
    auto* widget = show<QWallProperties>(wall);

    commands.undo();
    ASSERT_FALSE(wall->isAlive());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->currentEntity(), nullptr);

    widget->form()->_spThickness->setValue(250);
    EXPECT_FLOAT_EQ(wall->thickness(), 0.12f);
    // The undone creation no longer counts, so an edit recorded by the late control would make
    // this 1.
    EXPECT_EQ(commands.undoCount(), 0);

    // Redo brings the wall back, but only a new selection shows it again.
    commands.redo();
    EXPECT_FALSE(panel->isVisible());
    // Must differ from the 250 set before, since a spin box given the value it already holds emits
    // no change.
    widget->form()->_spThickness->setValue(260);
    EXPECT_FLOAT_EQ(wall->thickness(), 0.12f);
}

// Here the entity is already out of life when it is selected, so the panel has to refuse it at the
// start instead of reacting to its going.
TEST_F(PropertiesPanelTest, AnEntityNotAliveIsNotShown)
{
    HomeWall* wall = entities.wall({0, 0}, {4, 0});
    wall->setAlive(false);
    manager.showEntityProperties(wall, QPoint(1, 1));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->currentWidget(), nullptr);
}

TEST_F(PropertiesPanelTest, TheManagerLetsGoOfAPanelThatEnded)
{
    HomeWall* wall = entities.wall({0, 0}, {4, 0});
    show<QWallProperties>(wall);
    // Ends the panel while it is showing a wall. The manager outlives it, so the manager's calls
    // below must find no panel and do nothing. The fixture resets the pointer again at its end,
    // which has no effect on an empty one.
    panel.reset();
    EXPECT_EQ(manager.propertiesPanel(), nullptr);
    manager.showEntityProperties(wall, QPoint(1, 1));
    manager.refreshPropertyWidget();
    manager.showPropertiesPanel();
    EXPECT_TRUE(manager.isAutoShowProperties());
}

// Loading fills the controls with their signals blocked: no field is written and no undo
// step is opened, whatever the widget.
TEST_F(PropertiesPanelTest, LoadingAnyWidgetChangesNoFieldAndRecordsNothing)
{
    HomeWall* wall = entities.wall({1, 2}, {-3, 2});
    wall->setScalarField("offset", -0.05, true);
    wall->setHeavy(true);
    // This door hangs on a wall of its own from doorIn, while the window below goes onto the wall
    // made above.
    HomeDoor* door = doorIn(entities, 0.7f, 0.8f);
    door->setDoorType(HomeDoor::DoubleSliding);
    auto* window = new HomeWindow;
    window->setScalarField("offset", -0.4, true);
    window->setScalarField("width", 1.2f, true);
    wall->addAttachment(window);
    auto* object = entities.add(new HomeObject);
    object->setSymbolSize({2000, 1000});
    object->setPosition2d({-1.25f, 3.5f});
    object->setRotation(45);
    auto* pillar = entities.add(new HomePillar);
    pillar->setPosition({-0.5f, -0.75f});
    auto* text = entities.add(new HomeText);
    text->setText(QStringLiteral("客厅"));
    text->setPosition({-2, 1});
    HomeArea* area = entities.area({Vector2(0, 0), Vector2(3, 0), Vector2(3, 2)});

    // The list type is spelled out because the pointers have different types, from which no common
    // element type can be deduced.
    for (HomeEntityBase* entity : std::initializer_list<HomeEntityBase*>{wall, door, window, object, pillar, text, area}) {
        const std::string before = savedFields(entity);
        manager.showEntityProperties(entity, QPoint(300, 300));
        ASSERT_NE(panel->currentWidget(), nullptr) << entity->className();
        // Loads the same widget a second time, so that both the first showing and a refresh are
        // covered by the comparison of the saved fields.
        manager.refreshPropertyWidget();
        EXPECT_EQ(savedFields(entity), before) << entity->className();
    }
    EXPECT_EQ(commands.undoCount(), 0);
}

} // namespace
