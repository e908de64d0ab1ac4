/*
 * Checks the 3D toolbar: which tool it puts into the view service's slots for each button, menu
 * entry, selected object and key, and which panels it shows at the side. In the operate modes slot
 * 2 holds the select handler and slot 1 the tool that suits the selected object, if there is one.
 * The wiring, moulding and sun direction tools take slot 1 for themselves and clear the selection.
 * Some changes come only on later ticks of the event loop, so the tests call nextTick between an
 * action and its result. Further tests cover reflection cubes, layer 4, the end of the toolbar and
 * the names used in the help pages.
 */
#include "Toolbar3dFixture.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/contents/HomeCeiling.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePointLight.h"
#include "document/contents/HomeWindow.h"
#include "document/environment/HomeEnvCube.h"
#include "document/home/HomeDesignLayer.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/walls/HomeWall.h"
#include "foundation/Files.h"
#include "foundation/Move3DCommand.h"
#include "document/wiring/HomeAtWallObject.h"
#include "document/wiring/HomePowerLine.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/scene/Q3dControlWidget.h"
#include "scene3d/tools/DecorateLineCreateHandler.h"
#include "scene3d/tools/Move3DViewHandler.h"
#include "scene3d/tools/MoveInPlaneHandler.h"
#include "scene3d/tools/PowerLineCreator.h"
#include "scene3d/tools/PowerLineSelectHandler.h"
#include "scene3d/tools/ResizeInPlaneHandler.h"
#include "scene3d/tools/Rotate3DViewHandler.h"
#include "scene3d/tools/Scale3DViewHandler.h"
#include "scene3d/tools/Select3DViewHandler.h"
#include "scene3d/tools/WallPlaceObjectViewHandler.h"
#include "ui/Q3dObjectOpFrame.h"
#include "ui/QEnvEditWidget.h"
#include "ui_QEnvEditWidget.h"
#include "ui/QLayerManager.h"
#include "widgets/StripScroller.h"
#include "ui/QSettingWidget.h"
#include "render/window/Q3DView.h"
#include "support/KeyWhereTheKeyboardIs.h"

#include "ui_Q3dObjectOpFrame.h"

#include <OgreSceneNode.h>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

using Ogre::Vector3;

// The code that pressKey takes for the view; keys sent to the focused widget use Qt::Key_Escape.
constexpr int EscapeKey = 27;

// A door that the 3D move tool may also carry: it answers the 3D move interface beside the
// in-plane one, and nothing else of a door.
class FreeDoor : public HomeDoor, public IMovable3DEntity
{
public:
    void* queryInterface(int id) override
    {
        if (id == Movable3DEntityId)
            return static_cast<IMovable3DEntity*>(this);
        // Other ids get null even where HomeDoor would answer them. So scale mode finds nothing to
        // resize here, while a plain HomeDoor gets the in-plane resize tool.
        return id == MovableInPlaneEntityId ? HomeDoor::queryInterface(id) : nullptr;
    }
    void setPosition3d(const Vector3& p) override { m_at = p; }
    Vector3 position3d() override { return m_at; }

private:
    // Kept apart from the door's own position; only the 3D move interface reads or writes it.
    Vector3 m_at = Vector3::ZERO;
};

class Q3dOpWidgetTest : public Toolbar3dFixture
{
protected:
    void TearDown() override
    {
        // This points to the real view inside the window, so it is cleared before the window
        // deletes that view.
        view.keyboardOf = nullptr;
        viewWindow.reset();
        // The boxes go before the entities they were made for, and both before the base fixture
        // takes down what they stand in. Ones that have already ended are skipped.
        for (auto& object : shown)
            if (object)
                object->destroy();
        for (auto& made : entities)
            if (made)
                made->destroy();
        Toolbar3dFixture::TearDown();
    }

    // A box shown for the entity, standing at the point as the entity does.
    BoxObject* showAt(HomeEntityBase* entity, const Vector3& at)
    {
        entities.emplace_back(entity);
        // A cube's own position lies behind its resizable face; its move face shifts only
        // the capture point inside the box.
        if (auto* resizable = static_cast<IResizable3DEntity*>(entity->queryInterface(Resizable3DEntityId)))
            resizable->setPosition3d(at);
        else if (auto* movable = static_cast<IMovable3DEntity*>(entity->queryInterface(Movable3DEntityId)))
            movable->setPosition3d(at);
        auto* object = new BoxObject(entity);
        object->initialise();
        object->setPosition(at);
        shown.emplace_back(object);
        // Brings the nodes' derived transforms up to date now, since no frame is rendered here
        // before a test picks the box or reads where it stands.
        scene->getRootSceneNode()->_update(true, false);
        return object;
    }
    // Selects the object as a whole, without a node or a picked part; null clears the selection.
    void select(ObjectBase3d* object) { editor.select(object, nullptr, nullptr); }
    void setMode(QToolButton* button)
    {
        // A click toggles a checkable button before its slot reads it.
        button->click();
    }

    // The real 3D view takes the keyboard for the view of the fixture, in an active window
    // where a field had it last.
    void showRealViewInAWindow()
    {
        viewWindow = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(viewWindow.get());
        field = new QLineEdit(viewWindow.get());
        layout->addWidget(field);
        auto* real = new Q3DView(viewWindow.get());
        layout->addWidget(real);
        // The real view registers itself; the fixture's camera rays stay.
        service.setView(&view);
        // Set after the real view exists and cleared first in TearDown, as the window owns that
        // view.
        view.keyboardOf = real;
        viewWindow->resize(800, 640);
        viewWindow->show();
        QApplication::setActiveWindow(viewWindow.get());
        // A fatal assertion leaves only this helper, so the caller wraps the call to stop as well.
        ASSERT_TRUE(QTest::qWaitForWindowActive(viewWindow.get()));
    }

    std::vector<WeakRef<HomeEntityBase>> entities;
    std::vector<WeakRef<BoxObject>> shown;
    std::unique_ptr<QWidget> viewWindow;
    // Owned by viewWindow, and null until showRealViewInAWindow has run.
    QLineEdit* field = nullptr;
};

// What the form must hold for one button. An empty menu list stands for a button without a menu.
struct FormRow
{
    const char* name;
    QRect geometry;
    bool checkable;
    std::vector<QString> menu;
    QString text;
};

} // namespace

TEST_F(Q3dOpWidgetTest, TheFormHoldsTheTwelveWidgetsWithTheirMenus)
{
    EXPECT_EQ(toolbar->objectName(), QStringLiteral("q3dopwidget"));
    EXPECT_EQ(toolbar->size(), QSize(1102, 79));
    EXPECT_EQ(toolbar->windowTitle(), QStringLiteral("q3dopwidget"));
    // Ten buttons here and the two lines further down make up the twelve widgets.
    const std::vector<FormRow> rows = {
        {"_btnSelect", {3, 8, 64, 62}, true, {}, "选取对象"},
        {"_btnMove", {66, 8, 61, 62}, true, {}, "移动"},
        {"_btnRotate", {126, 8, 61, 62}, true, {}, "旋转"},
        {"_btnScale", {186, 8, 61, 62}, true, {}, "缩放"},
        {"_btnDecorateLine", {256, 8, 69, 62}, true, {"石膏线", "踢脚线"}, "装饰线"},
        {"_btnPower", {324, 8, 69, 62}, true, {"强电布线", "配电箱", "电路面板", "选取布线"}, "电路"},
        {"_btnEnvCube", {399, 8, 88, 62}, true, {"创建", "隐藏", "显示"}, "环境反射球"},
        {"_btnEnv", {486, 8, 64, 62}, false, {}, "环境光照"},
        {"_btnLayer3d", {549, 8, 64, 62}, false, {}, "图层管理"},
        {"_btnSetting", {612, 8, 61, 62}, false, {}, "设置"},
    };
    for (const FormRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* button = toolbar->findChild<QToolButton*>(row.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->parentWidget(), toolbar.get());
        EXPECT_EQ(button->geometry(), row.geometry);
        EXPECT_EQ(button->isCheckable(), row.checkable);
        EXPECT_EQ(button->text(), row.text);
        EXPECT_EQ(button->iconSize(), QSize(40, 40));
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_FALSE(button->icon().pixmap(40, 40).isNull()) << "the picture is missing";
        // Stays empty for a button without a menu, so the same comparison also catches a menu
        // where none belongs.
        std::vector<QString> entries;
        if (QMenu* menu = button->menu()) {
            // The menus have no parent widget, so a search among the toolbar's children does not
            // find them and the toolbar hands them out by its own methods.
            EXPECT_EQ(menu->parent(), nullptr);
            for (QAction* action : menu->actions())
                entries.push_back(action->text());
        }
        EXPECT_EQ(entries, row.menu);
        EXPECT_EQ(button->popupMode(), row.menu.empty() ? QToolButton::DelayedPopup : QToolButton::MenuButtonPopup);
    }
    for (auto [name, geometry] : {std::pair{"line1", QRect(251, 10, 1, 60)}, std::pair{"line2", QRect(396, 10, 1, 60)}}) {
        auto* line = toolbar->findChild<QFrame*>(name);
        ASSERT_NE(line, nullptr) << name;
        EXPECT_EQ(line->geometry(), geometry);
        EXPECT_EQ(line->frameShape(), QFrame::VLine);
        EXPECT_EQ(line->frameShadow(), QFrame::Sunken);
    }
    EXPECT_EQ(toolbar->envCubeMenu(), form()._btnEnvCube->menu());
    EXPECT_EQ(toolbar->decorateLineMenu(), form()._btnDecorateLine->menu());
    EXPECT_EQ(toolbar->powerMenu(), form()._btnPower->menu());
}

// Narrower than its buttons, the toolbar slides them beside its arrows, up to its last one.
TEST_F(Q3dOpWidgetTest, ANarrowToolbarSlidesToItsLastButton)
{
    auto* scroller = toolbar->findChild<StripScroller*>();
    ASSERT_NE(scroller, nullptr);
    toolbar->show();
    toolbar->resize(300, toolbar->height());
    ASSERT_TRUE(scroller->forwardButton()->isVisible());
    // The arrow turns itself off at the end of the strip, which ends the loop.
    while (scroller->forwardButton()->isEnabled())
        scroller->forwardButton()->click();
    // At the end the last button lies wholly between the left edge and the arrows.
    EXPECT_LT(form()._btnSetting->geometry().right(), scroller->backButton()->x());
    EXPECT_GE(form()._btnSetting->x(), 0);
}

// One operate mode is always on, so that a click in the view always does something.
TEST_F(Q3dOpWidgetTest, SelectModeIsOnFromTheStartAndAViewClickSelects)
{
    BoxObject* box = addBox(0);
    EXPECT_EQ(toolbar->operateMode(), 1);
    EXPECT_EQ(checkedModeButtons(), std::vector<QString>{"_btnSelect"});
    // Slot 1 is empty because nothing is selected; the select handler waits in slot 2 for the
    // clicks.
    EXPECT_EQ(slot(1), nullptr);
    EXPECT_EQ(slot(2), toolbar->selectHandler());
    EXPECT_EQ(slot(3), nullptr);

    // The pixel at which this point of the box appears, so the press goes through the same picking
    // as a real click.
    const Ogre::Vector2 p = pixelOf(Vector3(0, 0, 0.5f));
    View3DMouseEvent click = mouse(int(p.x), int(p.y), View3DLeftButton);
    service.mousePressed(&click);
    EXPECT_EQ(editor.selected(), box);
    // The selection shows the frame in the side panel.
    ASSERT_NE(toolbar->selectionFrame(), nullptr);
    EXPECT_EQ(sidePanel.panel(), toolbar->selectionFrame());
}

TEST_F(Q3dOpWidgetTest, EachModeBindsTheToolTheSelectedObjectSupports)
{
    // The order matters: the map below is walked in it, so the wall follows the cube and has to
    // clear the tool bound for it, and Nothing does the same after the ceiling.
    enum Kind { Furniture, Door, Cube, Wall, Ceiling, Nothing, Both };
    auto* furniture = new HomeObject;
    furniture->setModelBounds(Ogre::AxisAlignedBox(-0.5f, -0.5f, 0, 0.5f, 0.5f, 1));
    // Answers both move interfaces, so it shows which one wins: the table expects the in-plane
    // tool.
    auto* bothDoor = new FreeDoor;
    std::map<Kind, BoxObject*> objects = {
        {Furniture, showAt(furniture, Vector3(0, 0, 0))},
        {Door, showAt(new HomeDoor, Vector3(6, 0, 0))},
        {Cube, showAt(new HomeEnvCube, Vector3(-6, 0, 0))},
        {Wall, showAt(new HomeWall, Vector3(0, 6, 0))},
        {Ceiling, showAt(new HomeCeiling, Vector3(0, -6, 0))},
        {Nothing, nullptr},
        {Both, showAt(bothDoor, Vector3(6, 6, 0))},
    };
    IView3DEventHandler* move = toolbar->operateTool<Move3DViewHandler>();
    IView3DEventHandler* inPlane = toolbar->operateTool<MoveInPlaneHandler>();
    IView3DEventHandler* rotate = toolbar->operateTool<Rotate3DViewHandler>();
    IView3DEventHandler* scale = toolbar->operateTool<Scale3DViewHandler>();
    IView3DEventHandler* resize = toolbar->operateTool<ResizeInPlaneHandler>();
    struct Case
    {
        QToolButton* button;
        // A kind that is not listed must leave slot 1 empty. In scale mode, for example, that
        // holds for the wall, the ceiling and the door with both move interfaces.
        std::map<Kind, IView3DEventHandler*> slot1;
    };
    const std::vector<Case> cases = {
        {form()._btnSelect, {}},
        {form()._btnMove, {{Furniture, move}, {Door, inPlane}, {Cube, move}, {Ceiling, move}, {Both, inPlane}}},
        {form()._btnRotate, {{Furniture, rotate}}},
        {form()._btnScale, {{Furniture, scale}, {Door, resize}, {Cube, scale}}},
    };
    // Each mode is switched on once and then meets every object in turn, so the tool has to change
    // with the selection alone.
    for (const Case& c : cases) {
        setMode(c.button);
        for (const auto& [kind, object] : objects) {
            SCOPED_TRACE(c.button->objectName().toStdString() + " / kind " + std::to_string(kind));
            select(object);
            const auto expected = c.slot1.find(kind);
            EXPECT_EQ(slot(1), expected == c.slot1.end() ? nullptr : expected->second);
            EXPECT_EQ(slot(2), toolbar->selectHandler());
            EXPECT_EQ(checkedModeButtons(), std::vector<QString>{c.button->objectName()});
            EXPECT_EQ(slot(3), nullptr);
        }
    }

    // The tools follow the object they were bound to, not the first one they met.
    setMode(form()._btnMove);
    select(objects[Cube]);
    select(objects[Furniture]);
    // The furniture stands at the origin and the cube 6 m away. An arrow still bound to the cube
    // would be far more than 2 from this point.
    EXPECT_LT(toolbar->operateTool<Move3DViewHandler>()->arrow(0)->sceneNode()->getPosition().distance(Vector3(0, 0, 0.5f)), 2.0f);
    setMode(form()._btnScale);
    select(objects[Furniture]);
    select(objects[Cube]);
    EXPECT_EQ(toolbar->operateTool<Scale3DViewHandler>()->gizmoRoot()->getPosition(), Vector3(-6, 0, 0));
    setMode(form()._btnRotate);
    // The cube cannot be rotated, so the slot is emptied before the furniture binds the rings.
    select(objects[Cube]);
    EXPECT_EQ(slot(1), nullptr);
    select(objects[Furniture]);
    EXPECT_EQ(toolbar->operateTool<Rotate3DViewHandler>()->gizmoRoot()->getPosition(), Vector3(0, 0, 0));
}

// The operate modes are exclusive and one is always on: a click on the mode that is on leaves
// everything as it was, where it used to switch every mode off and leave clicks in the view
// without effect.
TEST_F(Q3dOpWidgetTest, ClickingTheModeThatIsOnKeepsItItsToolAndTheSelection)
{
    auto* furniture = new HomeObject;
    furniture->setModelBounds(Ogre::AxisAlignedBox(-0.5f, -0.5f, 0, 0.5f, 0.5f, 1));
    BoxObject* box = showAt(furniture, Vector3(0, 0, 0));
    const std::pair<QToolButton*, IView3DEventHandler*> modes[] = {
        {form()._btnSelect, nullptr},
        {form()._btnMove, toolbar->operateTool<Move3DViewHandler>()},
        {form()._btnRotate, toolbar->operateTool<Rotate3DViewHandler>()},
        {form()._btnScale, toolbar->operateTool<Scale3DViewHandler>()},
    };
    for (const auto& [button, tool] : modes) {
        SCOPED_TRACE(button->objectName().toStdString());
        // For the first row this is already a click on the mode that is on, since select mode is
        // on from the start.
        setMode(button);
        const int mode = toolbar->operateMode();
        select(box);
        ASSERT_EQ(slot(1), tool);
        setMode(button);
        // Select mode returns by way of later ticks, so a mode wrongly switched off would show
        // only after one.
        nextTick();
        EXPECT_EQ(toolbar->operateMode(), mode);
        EXPECT_EQ(checkedModeButtons(), std::vector<QString>{button->objectName()});
        EXPECT_EQ(slot(1), tool);
        EXPECT_EQ(slot(2), toolbar->selectHandler());
        EXPECT_EQ(editor.selected(), box);
        EXPECT_EQ(sidePanel.panel(), toolbar->selectionFrame());
    }
}

// In rotate mode the rings stand where their object stands, whatever moved it: after a move
// and its undo they stayed where the moved object had been.
TEST_F(Q3dOpWidgetTest, TheRotateRingsFollowTheirObjectAsUndoAndRedoMoveIt)
{
    auto* furniture = new HomeObject;
    furniture->setModelBounds(Ogre::AxisAlignedBox(-0.5f, -0.5f, 0, 0.5f, 0.5f, 1));
    // An entity with model bounds, as the rotate tool is bound to furniture and not to a cube.
    BoxObject* box = showAt(furniture, Vector3(0, 0, 0));
    // A move of 2 m as the move tool records it.
    furniture->setPosition3d(Vector3(2, 0, 0));
    // The entity is already at its new place; the command gets the old one, which is where undo
    // takes it back to.
    commands.push(new Move3DCommand(furniture, Vector3(0, 0, 0)));
    setMode(form()._btnRotate);
    select(box);
    auto* rotate = toolbar->operateTool<Rotate3DViewHandler>();
    ASSERT_EQ(slot(1), rotate);
    ASSERT_EQ(rotate->gizmoRoot()->getPosition(), Vector3(2, 0, 0));

    commands.undo();
    // No new selection and no tick lies between the undo and this check, so the rings have to
    // follow the entity's own change.
    EXPECT_EQ(rotate->gizmoRoot()->getPosition(), Vector3(0, 0, 0)) << "the rings stayed where the object was";
    commands.redo();
    EXPECT_EQ(rotate->gizmoRoot()->getPosition(), Vector3(2, 0, 0));
    EXPECT_EQ(slot(1), rotate);
}

TEST_F(Q3dOpWidgetTest, EscapeClearsTheSelectionInSelectMoveAndScaleButEndsRotateModeOnTheNextTick)
{
    // A cube serves the three modes of the loop, but it cannot be rotated, so the second half
    // needs a piece of furniture.
    BoxObject* box = showAt(new HomeEnvCube, Vector3(0, 0, 0));
    for (QToolButton* button : {form()._btnSelect, form()._btnMove, form()._btnScale}) {
        SCOPED_TRACE(button->objectName().toStdString());
        setMode(button);
        select(box);
        pressKey(EscapeKey);
        EXPECT_EQ(editor.selected(), nullptr);
        EXPECT_EQ(slot(1), nullptr);
        EXPECT_EQ(slot(2), toolbar->selectHandler());
        // The tick gives a delayed mode change the chance to happen; the button must still be
        // checked after it.
        nextTick();
        EXPECT_EQ(checkedModeButtons(), std::vector<QString>{button->objectName()});
    }

    auto* furniture = new HomeObject;
    BoxObject* rotatable = showAt(furniture, Vector3(2, 0, 0));
    setMode(form()._btnRotate);
    select(rotatable);
    ASSERT_EQ(slot(1), toolbar->operateTool<Rotate3DViewHandler>());
    pressKey(EscapeKey);
    // Not inside the key's own dispatch.
    EXPECT_EQ(slot(1), toolbar->operateTool<Rotate3DViewHandler>());
    EXPECT_EQ(editor.selected(), rotatable);
    // The first tick takes everything away: both slots, the selection and the mode, which is 0 for
    // a moment. The second brings select mode back as mode 1.
    nextTick();
    EXPECT_EQ(slot(1), nullptr);
    EXPECT_EQ(slot(2), nullptr);
    EXPECT_EQ(editor.selected(), nullptr);
    EXPECT_TRUE(checkedModeButtons().empty());
    EXPECT_EQ(toolbar->operateMode(), 0);
    // Select mode comes back once the slots are no longer being changed.
    nextTick();
    EXPECT_EQ(toolbar->operateMode(), 1);
    EXPECT_EQ(checkedModeButtons(), std::vector<QString>{"_btnSelect"});
    EXPECT_EQ(slot(2), toolbar->selectHandler());
}

TEST_F(Q3dOpWidgetTest, EscapeInAToolEndsTheModeOnTheNextTick)
{
    BoxObject* box = showAt(new HomeEnvCube, Vector3(0, 0, 0));
    setMode(form()._btnSelect);
    select(box);
    // The wiring tool is armed over a selection in select mode, so ending it has to clear its own
    // slot and then bring select mode back.
    form()._btnPower->click();
    ASSERT_EQ(slot(1), toolbar->powerLineHandler());
    pressKey(EscapeKey);
    // Not inside the key's own dispatch.
    EXPECT_EQ(slot(1), toolbar->powerLineHandler());
    nextTick();
    for (int index = 1; index < IView3DService::SlotCount; ++index)
        EXPECT_EQ(slot(index), nullptr) << index;
    EXPECT_FALSE(form()._btnPower->isChecked());
    EXPECT_TRUE(checkedModeButtons().empty());
    EXPECT_EQ(editor.selected(), nullptr);
    nextTick();
    EXPECT_EQ(checkedModeButtons(), std::vector<QString>{"_btnSelect"});
    EXPECT_EQ(slot(1), nullptr);
    EXPECT_EQ(slot(2), toolbar->selectHandler());
}

// Each tool that takes the view from the operate modes gives it back as it ends, by its own
// button or by Escape: one mode is on and a click in the view selects. The sun's direction
// tool used to end with no mode on, and clicks selected nothing until 选取对象. Escape is
// pressed where the keyboard is, too: the buttons do not take it and the tools hear keys only
// through the view, so a tool armed from its button gives the view the keyboard; until the
// view had been clicked, Escape used to leave every tool on.
TEST_F(Q3dOpWidgetTest, AfterEveryToolEndsOneModeIsOnAndAViewClickSelects)
{
    // Stops the test if the window did not become active, as the focus checks below would mean
    // nothing then.
    ASSERT_NO_FATAL_FAILURE(showRealViewInAWindow());
    BoxObject* box = addBox(0);
    const Ogre::Vector2 onBox = pixelOf(Vector3(0, 0, 0.5f));
    QToolButton* sunButton = nullptr;
    // The lighting panel does not exist before its button is clicked, so the sun button is looked
    // up here and the table reads it only later, through a function.
    const auto sun = [&] {
        form()._btnEnv->click();
        sunButton = toolbar->envWidget()->form()->_btnRotateDirLight;
        sunButton->click();
    };
    // Each row holds a way to start a tool and the button that ends it. Both are functions, so
    // nothing is clicked or looked up while the table is built.
    const struct {
        const char* tool;
        std::function<void()> start;
        // The tool's own button, clicked again.
        std::function<QToolButton*()> button;
    } tools[] = {
        {"装饰线", [&] { form()._btnDecorateLine->click(); }, [&] { return form()._btnDecorateLine; }},
        {"石膏线", [&] { choose(toolbar->decorateLineMenu(), "石膏线"); }, [&] { return form()._btnDecorateLine; }},
        {"踢脚线", [&] { choose(toolbar->decorateLineMenu(), "踢脚线"); }, [&] { return form()._btnDecorateLine; }},
        {"电路", [&] { form()._btnPower->click(); }, [&] { return form()._btnPower; }},
        {"强电布线", [&] { choose(toolbar->powerMenu(), "强电布线"); }, [&] { return form()._btnPower; }},
        {"配电箱", [&] { choose(toolbar->powerMenu(), "配电箱"); }, [&] { return form()._btnPower; }},
        {"电路面板", [&] { choose(toolbar->powerMenu(), "电路面板"); }, [&] { return form()._btnPower; }},
        {"选取布线", [&] { choose(toolbar->powerMenu(), "选取布线"); }, [&] { return form()._btnPower; }},
        {"照射方向", sun, [&] { return sunButton; }},
    };
    // Nine tools with three endings each make 27 runs on one toolbar, so each run also starts from
    // what the one before left behind.
    enum class End { ByItsButton, ByEscapeToTheView, ByEscapeWhereTheKeyboardIs };
    const std::pair<End, const char*> ends[] = {{End::ByItsButton, ", ended by its button"},
                                                {End::ByEscapeToTheView, ", ended by Escape in the view"},
                                                {End::ByEscapeWhereTheKeyboardIs, ", ended by Escape where the keyboard is"}};
    for (const auto& tool : tools) {
        for (const auto& [end, how] : ends) {
            SCOPED_TRACE(std::string(tool.tool) + how);
            // The keyboard starts in the text field, away from the view. The last kind of ending
            // works only if arming the tool moves it to the view.
            field->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), field);
            tool.start();
            nextTick();
            ASSERT_NE(slot(1), nullptr) << "the tool is not on";
            if (end == End::ByEscapeToTheView)
                pressKey(EscapeKey);
            else if (end == End::ByEscapeWhereTheKeyboardIs)
                pressKeyWhereTheKeyboardIs(Qt::Key_Escape);
            else
                tool.button()->click();
            // Two ticks, because after Escape the tool ends on the first and select mode returns
            // on the second.
            nextTick();
            nextTick();
            EXPECT_EQ(slot(1), nullptr) << "the tool did not end";
            EXPECT_EQ(checkedModeButtons().size(), 1u);
            EXPECT_NE(toolbar->operateMode(), 0);
            // Cleared first, so that a selected box can only come from the click that follows.
            editor.select(nullptr, nullptr, nullptr);
            View3DMouseEvent click = mouse(int(onBox.x), int(onBox.y), View3DLeftButton);
            service.mousePressed(&click);
            // Completes the click, so no button is left pressed for the next run.
            View3DMouseEvent release = mouse(int(onBox.x), int(onBox.y), View3DLeftButton);
            service.mouseReleased(&release);
            EXPECT_EQ(editor.selected(), box) << "a click in the view selected nothing";
        }
    }
}

TEST_F(Q3dOpWidgetTest, AMouldingFromTheMenuEndsMoveModeAndTheNextModeEndsTheMoulding)
{
    // The cube gives move mode a tool in slot 1, which the moulding then has to push out.
    BoxObject* box = showAt(new HomeEnvCube, Vector3(0, 0, 0));
    setMode(form()._btnMove);
    select(box);
    choose(toolbar->decorateLineMenu(), "石膏线");
    EXPECT_EQ(slot(1), toolbar->stoneLineHandler());
    // With the select handler gone too, clicks while drawing cannot select anything.
    EXPECT_EQ(slot(2), nullptr);
    EXPECT_TRUE(form()._btnDecorateLine->isChecked());
    EXPECT_TRUE(checkedModeButtons().empty());
    EXPECT_EQ(editor.selected(), nullptr);
    // The cornice tool draws with the cornice profile.
    ASSERT_NE(toolbar->stoneLineHandler()->previewLine(), nullptr);

    // The tool holds the view until it ends; no mode comes back meanwhile.
    nextTick();
    nextTick();
    EXPECT_EQ(slot(1), toolbar->stoneLineHandler());
    EXPECT_TRUE(checkedModeButtons().empty());

    setMode(form()._btnMove);
    // Move mode is on but has no tool: the moulding cleared the selection, and only the select
    // handler waits for a new one.
    EXPECT_EQ(slot(1), nullptr);
    EXPECT_EQ(slot(2), toolbar->selectHandler());
    EXPECT_FALSE(form()._btnDecorateLine->isChecked());
    EXPECT_EQ(toolbar->stoneLineHandler()->previewLine(), nullptr);

    // Switched off by its own button, the tool gives the view back to select mode.
    choose(toolbar->decorateLineMenu(), "踢脚线");
    form()._btnDecorateLine->click();
    ASSERT_EQ(slot(1), nullptr);
    // The slot was emptied at once by the click, so a single tick is enough here for select mode
    // to return.
    nextTick();
    EXPECT_EQ(checkedModeButtons(), std::vector<QString>{"_btnSelect"});
    EXPECT_EQ(slot(2), toolbar->selectHandler());
}

TEST_F(Q3dOpWidgetTest, TheMouldingButtonSwitchesTheCorniceAndTheMenuChoosesEither)
{
    form()._btnDecorateLine->click();
    EXPECT_EQ(slot(1), toolbar->stoneLineHandler());
    // Goes from one moulding to the other without switching off in between, so the button has to
    // stay checked although the first tool ends.
    choose(toolbar->decorateLineMenu(), "踢脚线");
    EXPECT_EQ(slot(1), toolbar->footerLineHandler());
    EXPECT_TRUE(form()._btnDecorateLine->isChecked());
    // The button switches off whichever moulding is armed, not only the cornice that it arms
    // itself.
    form()._btnDecorateLine->click();
    EXPECT_EQ(slot(1), nullptr);
    EXPECT_FALSE(form()._btnDecorateLine->isChecked());

    // What sets the two moulding tools apart; they are one class with different settings.
    struct Settings
    {
        DecorateLineCreateHandler* tool;
        const char* profile;
        const char* material;
        bool breakAtDoors;
    };
    for (const Settings& s : {Settings{toolbar->footerLineHandler(), "/data/footer_line_bezier_data.xml", "wood_footer_line", true},
                              Settings{toolbar->stoneLineHandler(), "/data/decorate_bezier_data.xml", "white_wall_deferr", false}}) {
        EXPECT_EQ(s.tool->profilePath, s.profile);
        EXPECT_EQ(s.tool->materialName, s.material);
        EXPECT_EQ(s.tool->breakAtDoors, s.breakAtDoors);
        // Both tools name the same button, which is why it shows checked for either.
        EXPECT_EQ(s.tool->button, form()._btnDecorateLine);
    }
}

// However a tool is armed (its button, its menu, the lighting panel's button), one button of
// the toolbar is checked and nothing stays selected that a key could act on: 电路 armed by its
// own button used to keep select mode on beside it with its selection, and Delete while wiring
// deleted the selected object. The operate modes act on the selection by design and keep it.
TEST_F(Q3dOpWidgetTest, EveryWayOfArmingAToolLeavesOneButtonCheckedAndNothingForDeleteToTake)
{
    constexpr int DeleteKey = 46;
    auto* furniture = new HomeObject;
    furniture->setModelBounds(Ogre::AxisAlignedBox(-0.5f, -0.5f, 0, 0.5f, 0.5f, 1));
    BoxObject* box = showAt(furniture, Vector3(0, 0, 0));
    // May be called only once the lighting panel has been made; checkedButtons asks for the panel
    // first.
    const auto sunButton = [&] { return toolbar->envWidget()->form()->_btnRotateDirLight; };
    const auto checkedButtons = [&] {
        std::vector<QToolButton*> buttons = {form()._btnSelect,       form()._btnMove,  form()._btnRotate,
                                             form()._btnScale,        form()._btnDecorateLine, form()._btnPower};
        if (toolbar->envWidget())
            buttons.push_back(sunButton());
        std::vector<QString> checked;
        for (QToolButton* button : buttons)
            if (button->isChecked())
                checked.push_back(button->objectName());
        return checked;
    };
    // Thirteen ways, each tried from select and from move mode. actsOnTheSelection marks the four
    // operate modes, which keep the selected object.
    const struct {
        const char* way;
        std::function<void()> arm;
        QString checked;
        bool actsOnTheSelection;
    } ways[] = {
        {"选取对象", [&] { form()._btnSelect->click(); }, "_btnSelect", true},
        {"移动", [&] { form()._btnMove->click(); }, "_btnMove", true},
        {"旋转", [&] { form()._btnRotate->click(); }, "_btnRotate", true},
        {"缩放", [&] { form()._btnScale->click(); }, "_btnScale", true},
        {"装饰线 by its button", [&] { form()._btnDecorateLine->click(); }, "_btnDecorateLine", false},
        {"石膏线 from the menu", [&] { choose(toolbar->decorateLineMenu(), "石膏线"); }, "_btnDecorateLine", false},
        {"踢脚线 from the menu", [&] { choose(toolbar->decorateLineMenu(), "踢脚线"); }, "_btnDecorateLine", false},
        {"电路 by its button", [&] { form()._btnPower->click(); }, "_btnPower", false},
        {"强电布线 from the menu", [&] { choose(toolbar->powerMenu(), "强电布线"); }, "_btnPower", false},
        {"配电箱 from the menu", [&] { choose(toolbar->powerMenu(), "配电箱"); }, "_btnPower", false},
        {"电路面板 from the menu", [&] { choose(toolbar->powerMenu(), "电路面板"); }, "_btnPower", false},
        {"选取布线 from the menu", [&] { choose(toolbar->powerMenu(), "选取布线"); }, "_btnPower", false},
        {"照射方向 of the lighting panel",
         [&] {
             form()._btnEnv->click();
             sunButton()->click();
         },
         "_btnRotateDirLight", false},
    };
    for (QToolButton* start : {form()._btnSelect, form()._btnMove}) {
        for (const auto& way : ways) {
            SCOPED_TRACE(way.way + std::string(", armed in mode ") + start->objectName().toStdString());
            // The mode ends whatever tool the last case left on.
            start->click();
            // Selected before arming, so that the tool has something to clear and Delete something
            // it could take.
            select(box);
            ASSERT_EQ(editor.selected(), box);
            way.arm();
            // A tool holds the view until it ends: no mode comes back on a later tick.
            nextTick();
            nextTick();
            // The whole list is compared, so a second checked button fails the case just as a
            // missing one does.
            EXPECT_EQ(checkedButtons(), std::vector<QString>{way.checked});
            if (way.actsOnTheSelection) {
                EXPECT_EQ(editor.selected(), box);
                continue;
            }
            EXPECT_EQ(editor.selected(), nullptr);
            pressKey(DeleteKey);
            EXPECT_TRUE(furniture->isAlive()) << "Delete took the object selected before the tool";
            // Brings the object back, so that one failing way does not make all the later ones
            // fail.
            if (!furniture->isAlive())
                commands.undo();
        }
    }
}

TEST_F(Q3dOpWidgetTest, EachElectricEntryArmsItsToolShowsLayerFourAndUncheckingEndsIt)
{
    HomeDocument* document = HomeDocument::current();
    HomeDesignLayer* layer = document->findLayer(4);
    ASSERT_NE(layer, nullptr);
    // A line on layer 4, to show that the layer's visibility reaches what lies on it.
    auto* line = new HomePowerLine;
    line->setLayerId(4);
    document->addEntity(line);

    struct Entry
    {
        QString menuText;
        IView3DEventHandler* tool;
    };
    // An empty text stands for the button itself, which arms the same tool as the first menu
    // entry.
    const std::vector<Entry> entries = {
        {QString(), toolbar->powerLineHandler()},
        {"强电布线", toolbar->powerLineHandler()},
        {"配电箱", toolbar->powerBoxHandler()},
        {"电路面板", toolbar->powerPanelHandler()},
        {"选取布线", toolbar->lineSelectHandler()},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.menuText.isEmpty() ? std::string("button") : entry.menuText.toStdString());
        // Hidden again for every entry, so each has to show the layer by itself. The assertion
        // after it makes sure that the line really went with its layer.
        layer->setVisible(false, true);
        ASSERT_FALSE(line->isVisible(true));
        if (entry.menuText.isEmpty())
            form()._btnPower->click();
        else
            choose(toolbar->powerMenu(), entry.menuText);
        EXPECT_EQ(slot(1), entry.tool);
        EXPECT_TRUE(form()._btnPower->isChecked());
        EXPECT_TRUE(layer->isVisible(true));
        EXPECT_TRUE(line->isVisible(true)) << "a hidden line can be neither drawn onto nor picked";

        // The button is off for whichever of the four is armed.
        form()._btnPower->click();
        EXPECT_EQ(slot(1), nullptr);
        EXPECT_FALSE(form()._btnPower->isChecked());
    }
}

TEST_F(Q3dOpWidgetTest, ADesignWithoutLayerFourStillArmsTheElectricTools)
{
    // Clearing the document takes layer 4 away, so arming has to cope with findLayer giving null.
    HomeDocument::current()->clear();
    ASSERT_EQ(HomeDocument::current()->findLayer(4), nullptr);
    form()._btnPower->click();
    EXPECT_EQ(slot(1), toolbar->powerLineHandler());
    // Each entry follows the last without switching off, so a tool replaces the one before and the
    // button stays checked all the time.
    for (const char* text : {"强电布线", "配电箱", "电路面板", "选取布线"}) {
        choose(toolbar->powerMenu(), text);
        EXPECT_NE(slot(1), nullptr) << text;
        EXPECT_TRUE(form()._btnPower->isChecked()) << text;
    }
    EXPECT_EQ(slot(1), toolbar->lineSelectHandler());
}

TEST_F(Q3dOpWidgetTest, DeletingTheToolbarTakesItsToolsOutOfTheSlotsFirst)
{
    BoxObject* box = showAt(new HomeEnvCube, Vector3(0, 0, 0));
    // Scale mode with a selected cube fills slots 1 and 2, so there are two tools to take out.
    setMode(form()._btnScale);
    select(box);
    ASSERT_EQ(slot(1), toolbar->operateTool<Scale3DViewHandler>());
    ASSERT_EQ(slot(2), toolbar->selectHandler());
    int changes = 0;
    // Counts changes of the selection from outside the toolbar; the group's connection goes on
    // after the toolbar has ended.
    SignalSaferGroup listening;
    listening.connectFunction(editor.selectionChanged, [&](Ogre::SceneNode*, Ogre::SubEntity*) { ++changes; });
    toolbar.reset();
    for (int index = 1; index < IView3DService::SlotCount; ++index)
        EXPECT_EQ(slot(index), nullptr) << index;
    // Its own reactions were cut first: leaving the slot did not run the mode reset.
    EXPECT_EQ(editor.selected(), box);
    EXPECT_EQ(changes, 0);
    // Events after the end reach no freed tool.
    View3DMouseEvent move = mouse(400, 300);
    service.mouseMoved(&move);
    // The deleted toolbar must have cut its own connection to this signal, or the call would reach
    // freed memory.
    editor.select(nullptr, nullptr, nullptr);

    // The same end once more with a moulding tool in the slot, one that was armed straight after
    // the wiring tool.
    toolbar = std::make_unique<q3dopwidget>();
    form()._btnPower->click();
    choose(toolbar->decorateLineMenu(), "踢脚线");
    ASSERT_NE(slot(1), nullptr);
    toolbar.reset();
    EXPECT_EQ(slot(1), nullptr);
}

// Reflection cubes --------------------------------------------------------------------------

namespace {

// The cubes of the current document. The type id given to the search is what makes the cast right.
// The tests also count on their order, with the newest cube last and one that is no longer alive
// left out.
std::vector<HomeEnvCube*> liveCubes()
{
    std::vector<HomeEntityBase*> found;
    HomeDocument::current()->collectEntities(found, HomeEnvCube::kTypeId);
    std::vector<HomeEnvCube*> cubes;
    for (HomeEntityBase* e : found)
        cubes.push_back(static_cast<HomeEnvCube*>(e));
    return cubes;
}

} // namespace

// From the first view, which looks down on the plan from 7 m, a new cube used to stand 1.5 m
// ahead of the camera, outside the room and 5.87 m up, mirroring the sky. It stands in the
// room the view looks at, 1.5 m above its floor.
TEST_F(Q3dOpWidgetTest, ANewCubeStandsShownInTheRoomTheViewLooksAt)
{
    // A room of 5 by 4 m with its floor at height 0, given its corners before it enters the
    // document.
    auto* room = new HomeArea;
    for (const Vector2& corner : {Vector2(0, 0), Vector2(5, 0), Vector2(5, 4), Vector2(0, 4)}) {
        auto* point = new HomeAreaPoint;
        point->setPositionSilently(corner);
        room->addPoint(point);
    }
    HomeDocument::current()->addEntity(room);
    ViewGlobals::setCameraPosition(Vector3(6.5f, -6, 7));
    // Looks from the camera to (2.5, 2, 0), the middle of the room's floor. The vector is not of
    // unit length.
    ViewGlobals::setCameraDirection(Vector3(2.5f, 2, 0) - Vector3(6.5f, -6, 7));
    choose(toolbar->envCubeMenu(), "创建");
    const std::vector<HomeEnvCube*> cubes = liveCubes();
    ASSERT_EQ(cubes.size(), 1u);
    const Vector3 at = cubes[0]->position3d();
    EXPECT_TRUE(at.x > 0 && at.x < 5 && at.y > 0 && at.y < 4) << at.x << ", " << at.y;
    EXPECT_FLOAT_EQ(at.z, 1.5f);
    EXPECT_TRUE(cubes[0]->isVisible(true));
    EXPECT_EQ(cubes[0]->name(), QStringLiteral("环境反射 1"));
    // One creation is one step in the history.
    EXPECT_EQ(commands.undoCount(), 1);
}

TEST_F(Q3dOpWidgetTest, CubesTakeTheSmallestFreeNumberAndOneUndoRemovesACreation)
{
    for (int i = 0; i < 3; ++i)
        choose(toolbar->envCubeMenu(), "创建");
    std::vector<HomeEnvCube*> cubes = liveCubes();
    ASSERT_EQ(cubes.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cubes[i]->name(), QStringLiteral("环境反射 ") + QString::number(i + 1));
    EXPECT_EQ(commands.undoCount(), 3);

    // Takes cube 2 away without a command, so 1 and 3 remain and 2 is the smallest free number.
    cubes[1]->setAlive(false);
    choose(toolbar->envCubeMenu(), "创建");
    cubes = liveCubes();
    ASSERT_EQ(cubes.size(), 3u);
    EXPECT_EQ(cubes.back()->name(), QStringLiteral("环境反射 2"));

    // Undoes only the last creation. The cube ended by hand is not in the history and does not
    // return, so 1 and 3 are left.
    commands.undo();
    cubes = liveCubes();
    ASSERT_EQ(cubes.size(), 2u);
    EXPECT_EQ(cubes[0]->name(), QStringLiteral("环境反射 1"));
    EXPECT_EQ(cubes[1]->name(), QStringLiteral("环境反射 3"));
}

TEST_F(Q3dOpWidgetTest, HideAndShowReachEveryLiveCubeAndLeaveTheHistoryAlone)
{
    int historyChanges = 0;
    SignalSaferGroup listening;
    // Counts each announcement of the history, so a change is noticed even when the number of undo
    // steps stays the same.
    listening.connectFunction(commands.changed, [&] { ++historyChanges; });
    choose(toolbar->envCubeMenu(), "创建");
    choose(toolbar->envCubeMenu(), "隐藏");
    // A cube made while the others are hidden is shown.
    choose(toolbar->envCubeMenu(), "创建");
    std::vector<HomeEnvCube*> cubes = liveCubes();
    ASSERT_EQ(cubes.size(), 2u);
    EXPECT_FALSE(cubes[0]->isVisible(true));
    EXPECT_TRUE(cubes[1]->isVisible(true));
    // The menu entries leave the button unchecked, which the clicks at the end of this test rely
    // on.
    EXPECT_FALSE(form()._btnEnvCube->isChecked());

    // Both counts start afresh here, since creating the two cubes did change the history.
    const int undoSteps = commands.undoCount();
    historyChanges = 0;
    choose(toolbar->envCubeMenu(), "显示");
    EXPECT_TRUE(cubes[0]->isVisible(true));
    EXPECT_TRUE(cubes[1]->isVisible(true));
    EXPECT_FALSE(form()._btnEnvCube->isChecked());
    EXPECT_EQ(commands.undoCount(), undoSteps);
    EXPECT_EQ(historyChanges, 0) << "what the spheres show is not saved: the design stays unmarked";

    choose(toolbar->envCubeMenu(), "隐藏");
    EXPECT_FALSE(cubes[0]->isVisible(true));
    EXPECT_FALSE(cubes[1]->isVisible(true));
    EXPECT_EQ(commands.undoCount(), undoSteps);

    // The button's main part shows or hides by its own new state.
    form()._btnEnvCube->click();
    EXPECT_TRUE(form()._btnEnvCube->isChecked());
    EXPECT_TRUE(cubes[0]->isVisible(true));
    form()._btnEnvCube->click();
    EXPECT_FALSE(cubes[1]->isVisible(true));
}

// Side panels ---------------------------------------------------------------------------------

TEST_F(Q3dOpWidgetTest, EachSidePanelButtonShowsItsPanelAndTheSameOneOnTheSecondClick)
{
    form()._btnEnv->click();
    QEnvEditWidget* env = toolbar->envWidget();
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(sidePanel.panel(), env);
    EXPECT_TRUE(env->isVisible());

    // Set to the plan's mode first, so that only the button can have switched it to 3D.
    QLayerManager::instance()->setMode3D(false);
    form()._btnLayer3d->click();
    EXPECT_EQ(sidePanel.panel(), QLayerManager::instance());
    EXPECT_TRUE(QLayerManager::instance()->isMode3D());

    form()._btnSetting->click();
    QSettingWidget* settings = toolbar->settingWidget();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(sidePanel.panel(), settings);

    // The panels are kept after their first showing: the same pointers have to come back, with
    // what the user set in them.
    form()._btnEnv->click();
    EXPECT_EQ(toolbar->envWidget(), env);
    EXPECT_EQ(sidePanel.panel(), env);
    form()._btnSetting->click();
    EXPECT_EQ(toolbar->settingWidget(), settings);
    EXPECT_EQ(sidePanel.panel(), settings);
    // Only one panel is on show at a time; the others are hidden, not deleted.
    EXPECT_TRUE(env->isHidden());
}

TEST_F(Q3dOpWidgetTest, TheSelectedTypesPanelFillsTheCustomPaneUnderItsTitle)
{
    // The map is sorted by type id, so the list can be compared as it stands.
    std::vector<int> typeIds;
    for (const auto& entry : toolbar->panels())
        typeIds.push_back(entry.first);
    EXPECT_EQ(typeIds, (std::vector<int>{2, 4, 10, 12, 15, 23}));

    // An empty title stands for a type without a panel of its own.
    struct Row
    {
        HomeEntityBase* entity;
        QString title;
    };
    // The wall comes right after a type with a panel, so that panel and its title have to be taken
    // away again.
    const std::vector<Row> rows = {
        {new HomeDoor, "房门操作面板"},
        {new HomeObject, "家具物件操作面板"},
        {new HomeArea, "区域操作面板"},
        {new HomePointLight, "吸顶灯操作面板"},
        {new HomeLampLight, "射灯操作面板"},
        {new HomeDecorateLine, "装饰线操作面板"},
        {new HomeWall, QString()},
        {new HomeWindow, QString()},
    };
    setMode(form()._btnSelect);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entity->className());
        BoxObject* object = showAt(row.entity, Vector3(0, 0, 0));
        select(object);
        Q3dObjectOpFrame* frame = toolbar->selectionFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(sidePanel.panel(), frame);
        EXPECT_EQ(frame->form()->_lbOp->text(), row.title);
        const auto panel = toolbar->panels().find(row.entity->typeId());
        // Null for the wall and the window, where the pane must be empty as well.
        QWidget* expected = panel == toolbar->panels().end() ? nullptr : panel->second;
        EXPECT_EQ(frame->form()->_scrCustomOp->widget(), expected);
        EXPECT_EQ(frame->opWidget(), expected);
        if (expected)
            EXPECT_EQ(expected->windowTitle(), row.title);
    }
}

// The help pages name the 3D toolbar's tools as the toolbar shows them: every button and every
// entry of its menus is quoted in some page, so a page cannot describe a tool the program
// names otherwise.
TEST_F(Q3dOpWidgetTest, TheHelpPagesQuoteEveryToolOfTheToolbar)
{
    QString help;
    // The pages are read from the folder beside the test program, as they are shipped.
    const QDir shipped(QCoreApplication::applicationDirPath() + "/help");
    for (const QString& page : shipped.entryList({"*.htm"}, QDir::Files))
        help += QString::fromUtf8(readFileBytes(shipped.filePath(page)));
    // A missing folder gives an empty text; this says so at once, where the loop below would
    // report every name.
    ASSERT_FALSE(help.isEmpty());
    QStringList names;
    // Buttons without a text have no name to quote, and the one that hides the side panel is left
    // out by its object name.
    for (QToolButton* button : toolbar->findChildren<QToolButton*>())
        if (!button->text().isEmpty() && button->objectName() != "_btnShowHidePanel")
            names << button->text();
    // The entries are actions of menus, so the search for tool buttons does not find them.
    for (QMenu* menu : {toolbar->envCubeMenu(), toolbar->decorateLineMenu(), toolbar->powerMenu()})
        for (QAction* action : menu->actions())
            names << action->text();
    ASSERT_FALSE(names.isEmpty());
    // The name has to stand in Chinese quotation marks, as in “移动”; the bare word in a sentence
    // does not count.
    for (const QString& name : names)
        EXPECT_TRUE(help.contains(QStringLiteral("“") + name + QStringLiteral("”"))) << name.toStdString();
}
