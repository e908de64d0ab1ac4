/*
 * Tests the operation panels against live objects: one test builds the registered panels and holds
 * each against a table of expected forms, the others click a panel's toggle button and look at the
 * door or lamp behind it. Control runs from setCurrentEntity, which gives the panel its 3D object,
 * through the button to that object. A door toggle leaves the command history alone, while a lamp
 * switch is recorded in it. Both kinds of panel must also survive their object being destroyed
 * while it is selected.
 */
#include "render/HeadlessEngineFixture.h"
#include "scene3d/BuildingScene.h"

#include "document/contents/HomeLampLight.h"
#include "document/contents/HomePointLight.h"
#include "foundation/CommandManager.h"
#include "foundation/ServiceRegistry.h"
#include "scene3d/building/Door3dObject.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "ui/InterfaceRegistration.h"
#include "ui/QDoorOp3d.h"
#include "ui/QLampLightOp3d.h"
#include "ui/QPointLightOp3d.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// A 3D object that shows its entity without building anything.
struct BareObject : ObjectBase3d {
    using ObjectBase3d::ObjectBase3d;
    void applyEntity(HomeEntityBase*) override {}
};

// An edit of something else, so that undo has a step to take back.
struct CountedCommand : ICommand {
    // Borrowed from the test, which must keep the int alive for as long as the command may be
    // undone or redone.
    int* undone;
    explicit CountedCommand(int* counter) : undone(counter) {}
    // The count rises on undo and falls on redo, so it stays 0 only while the history never
    // reaches this command. A push that ran redo would leave it at -1.
    void undo() override { ++*undone; }
    void redo() override { --*undone; }
};

using OperationPanelRegistryTest = HeadlessEngineFixture;

// One row of expected values. A null objectName skips the size check as well as the name check,
// and a null buttonName skips all the button checks, so the empty values in such rows are not
// compared.
struct PanelForm {
    int typeId;
    const char* className;
    const char* objectName;
    QSize size;
    QString title;
    const char* buttonName; // the panel's own button, or null
    QRect buttonGeometry;
    QString buttonText;
};

TEST_F(OperationPanelRegistryTest, StartUpRegistersOnePanelPerTypeWithItsForm)
{
    registerInterfacePanels();
    std::map<int, Q3dControlWidget*> panels;
    Q3dControlWidget::createRegisteredWidgets(panels);
    const PanelForm forms[] = {
        {2, "QDoorOp3d", "QDoorOp3d", {279, 438}, "房门操作面板", "_btnToggleOpen", {10, 10, 61, 31}, "开关门"},
        {4, "QHomeObjectEditWidget", "QHomeObjectEditWidget", {221, 89}, "家具物件操作面板", nullptr, {}, {}},
        {10, "QAreaOp3d", "QAreaOp3d", {205, 78}, "区域操作面板", nullptr, {}, {}},
        // The ceiling lamp's own form names it first; the title set after it wins.
        {12, "QPointLightOp3d", "QPointLightOp3d", {221, 89}, "吸顶灯操作面板", "_btnToggleLight", {10, 50, 61, 31},
         "开关灯"},
        {15, "QLampLightOp3d", "QHomeObjectEditWidget", {221, 89}, "射灯操作面板", "_btnToggleLight", {10, 50, 61, 31},
         "开关灯"},
        {23, "QDecorateLineProperty", nullptr, {}, "装饰线操作面板", nullptr, {}, {}},
    };
    // std::map yields its keys in ascending order, so the rows of the table must stay sorted by
    // typeId for this comparison to hold.
    std::vector<int> expectedTypes;
    for (const PanelForm& form : forms)
        expectedTypes.push_back(form.typeId);
    std::vector<int> types;
    for (const auto& entry : panels)
        types.push_back(entry.first);
    EXPECT_EQ(types, expectedTypes) << "walls, windows, pillars, ceilings and cubes have none";

    for (const PanelForm& form : forms) {
        SCOPED_TRACE(form.typeId);
        // For a missing type operator[] adds a null entry; the assertion below then ends the test
        // before the pointer is used.
        Q3dControlWidget* panel = panels[form.typeId];
        ASSERT_NE(panel, nullptr);
        // The class and the object name are separate checks because they can differ: type 15 is a
        // QLampLightOp3d that carries the object name QHomeObjectEditWidget.
        EXPECT_STREQ(panel->metaObject()->className(), form.className);
        // Without a parent no other widget deletes the panel, which is why the test deletes them
        // all at its end.
        EXPECT_EQ(panel->parent(), nullptr);
        EXPECT_EQ(panel->windowTitle(), form.title);
        if (form.objectName) {
            EXPECT_EQ(panel->objectName(), form.objectName);
            EXPECT_EQ(panel->size(), form.size);
        }
        if (form.buttonName) {
            auto* button = panel->findChild<QPushButton*>(form.buttonName);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->geometry(), form.buttonGeometry);
            EXPECT_EQ(button->text(), form.buttonText);
        }
    }
    // The lamp panels keep the furniture panel's model actions.
    for (int lampType : {12, 15}) {
        EXPECT_NE(panels[lampType]->findChild<QPushButton*>("_btnImportFBX"), nullptr);
        // The test never shows the panel, so isVisible() would be false for every child;
        // isHidden() tells that this button was hidden on purpose.
        EXPECT_TRUE(panels[lampType]->findChild<QPushButton*>("_btnSaveMatDef")->isHidden());
    }
    for (auto& entry : panels)
        delete entry.second;
}

// Real doors in a real wall, shown in 3D.
class DoorPanelTest : public BuildingSceneFixture
{
protected:
    // Door objects are found as children of the wall objects, not among the scene's own objects.
    // The match is by entity pointer, and null comes back if no wall holds the door, so callers
    // assert on the result.
    Door3dObject* doorObject(HomeDoor* door)
    {
        for (ObjectBase3d* object : scene3d->objects()) {
            if (auto* wall = dynamic_cast<Wall3dObject*>(object)) {
                for (Wall3dAttachement* child : wall->children()) {
                    auto* found = dynamic_cast<Door3dObject*>(child);
                    if (found && found->door() == door)
                        return found;
                }
            }
        }
        return nullptr;
    }
    QPushButton* toggle() { return panel.findChild<QPushButton*>("_btnToggleOpen"); }

    // As a member it exists before SetUp and is destroyed after TearDown, so it is still there
    // while the scene is taken down.
    QDoorOp3d panel;
};

TEST_F(DoorPanelTest, TheButtonOpensAndClosesOnlyTheSelectedDoor)
{
    // Both doors hang on the same wall, so a toggle that reached more than the selected door would
    // show on its neighbour.
    HomeWall* wall = addWall({0, 0}, {6, 0});
    Door3dObject* first = doorObject(addOpening<HomeDoor>(wall, 1.0f, 0.8f, 2.0f, 0.0f));
    Door3dObject* second = doorObject(addOpening<HomeDoor>(wall, 4.0f, 0.8f, 2.0f, 0.0f));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    panel.setCurrentEntity(first, first->sceneNode());
    toggle()->click();
    EXPECT_TRUE(first->isOpen());
    toggle()->click();
    EXPECT_FALSE(first->isOpen());
    // A third click leaves the first door open, so a later click that still reached it would close
    // it and be noticed.
    toggle()->click();
    ASSERT_TRUE(first->isOpen());

    panel.setCurrentEntity(second, second->sceneNode());
    toggle()->click();
    EXPECT_TRUE(second->isOpen());
    EXPECT_TRUE(first->isOpen()) << "the first door keeps its state";
    EXPECT_EQ(commands.undoCount(), 0) << "the open state is not an edit of the design";

    panel.setCurrentEntity(nullptr, nullptr);
    toggle()->click();
    EXPECT_TRUE(second->isOpen()) << "without a selection the click does nothing";
}

TEST_F(DoorPanelTest, AClickAfterTheDoorsObjectEndedDoesNothing)
{
    HomeWall* wall = addWall({0, 0}, {6, 0});
    Door3dObject* door = doorObject(addOpening<HomeDoor>(wall, 1.0f, 0.8f, 2.0f, 0.0f));
    ASSERT_NE(door, nullptr);
    panel.setCurrentEntity(door, door->sceneNode());
    // The door's object ends with its wall. The panel gets no setCurrentEntity call about it, so
    // currentDoor() has to turn null by itself.
    wall->destroy();
    EXPECT_EQ(panel.currentDoor(), nullptr);
    toggle()->click();
}

// The two lamp panels differ only in the lamp they switch.
template<class Panel, class Lamp>
struct LampPanelCase {
    using PanelType = Panel;
    using LampType = Lamp;
};

template<class Case>
class LampPanelTest : public HeadlessEngineFixture
{
protected:
    using Lamp = typename Case::LampType;

    void SetUp() override
    {
        HeadlessEngineFixture::SetUp();
        // The panel is never handed the command manager; the registry is where a click can find
        // it, so it is registered before the panel is made.
        ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
        commands.changed.connect([this] { ++historyChanges; });
        auto* made = new Lamp;
        lamp = made;
        object = new BareObject(made, nullptr);
        panel = std::make_unique<typename Case::PanelType>();
    }
    void TearDown() override
    {
        // The panel goes first, while the lamp and its object may still be alive. The lamp is
        // destroyed only if the test has not done so already, and its object is not deleted
        // separately because it ends with the lamp.
        panel.reset();
        if (Lamp* alive = lamp.get())
            alive->destroy();
        commands.clear();
        ServiceRegistry::instance()->reset();
        HeadlessEngineFixture::TearDown();
    }

    // The panel's type depends on Case, so the template keyword is needed for findChild to parse
    // as a template call.
    void clickSwitch() { panel->template findChild<QPushButton*>("_btnToggleLight")->click(); }

    ICommandManager commands;
    int historyChanges = 0;
    WeakRef<Lamp> lamp;
    BareObject* object = nullptr;
    std::unique_ptr<typename Case::PanelType> panel;
};

using LampPanels = ::testing::Types<LampPanelCase<QLampLightOp3d, HomeLampLight>,
                                    LampPanelCase<QPointLightOp3d, HomePointLight>>;
TYPED_TEST_SUITE(LampPanelTest, LampPanels);

// The switch is saved with the design: each click is one undo step, which takes back that
// switch and nothing before it.
TYPED_TEST(LampPanelTest, EachSwitchIsOneUndoStepThatTakesBackExactlyIt)
{
    int undone = 0;
    this->commands.push(new CountedCommand(&undone));
    // The clean mark sits after one command, so undoing both switches, and no more, must make the
    // history clean again.
    this->commands.markClean();
    int fieldSignals = 0;
    this->lamp->fieldChanged.connect([&](EntityBase::Field* field, EntityBase*) {
        if (field->name == std::string("isClosed"))
            ++fieldSignals;
    });

    this->panel->setCurrentEntity(this->object, nullptr);
    this->clickSwitch();
    EXPECT_TRUE(this->lamp->isClosed());
    EXPECT_EQ(fieldSignals, 1);
    EXPECT_FALSE(this->commands.isClean()) << "closing the design must ask before losing the switch";
    this->clickSwitch();
    EXPECT_FALSE(this->lamp->isClosed());
    // One counted command plus two switches; had the two clicks been merged into one step, this
    // would be 2.
    EXPECT_EQ(this->commands.undoCount(), 3);

    this->commands.undo();
    EXPECT_TRUE(this->lamp->isClosed());
    this->commands.undo();
    EXPECT_FALSE(this->lamp->isClosed());
    // Two clicks and two undos each change the field once: open, closed, open, closed, open.
    EXPECT_EQ(fieldSignals, 4) << "the lamp's light follows each undo";
    EXPECT_EQ(undone, 0) << "the edit before the switches is left alone";
    EXPECT_TRUE(this->commands.isClean());
    this->commands.redo();
    EXPECT_TRUE(this->lamp->isClosed());
}

// Covers three ways of having no lamp: a panel never given one, a selection that was cleared, and
// a lamp destroyed while selected.
TYPED_TEST(LampPanelTest, WithoutALampTheSwitchDoesNothing)
{
    this->clickSwitch();
    this->panel->setCurrentEntity(this->object, nullptr);
    this->panel->setCurrentEntity(nullptr, nullptr);
    EXPECT_EQ(this->panel->currentLamp(), nullptr);
    this->clickSwitch();
    EXPECT_FALSE(this->lamp->isClosed());
    EXPECT_EQ(this->historyChanges, 0) << "nothing changed, nothing to save";

    this->panel->setCurrentEntity(this->object, nullptr);
    // The object goes with its lamp.
    this->lamp->destroy();
    EXPECT_EQ(this->panel->currentLamp(), nullptr);
    this->clickSwitch();
    EXPECT_EQ(this->historyChanges, 0);
}

} // namespace
