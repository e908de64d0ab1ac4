/*
 * Drives the lighting panel's direction button against the real view service in a headless scene.
 * A click puts the panel's tool in slot 1 and shows an arrow and rings five metres ahead of the
 * camera; turning the arrow's proxy changes the sun direction that the property editor shows. The
 * tests follow the tool through its start, camera moves, a turn with undo and redo, and each way
 * out. The sun, the current design, the service registry and the view service are shared globals,
 * so SetUp() fills them before the panel is built and TearDown() deletes the panel before clearing
 * them.
 */
#include "scene3d/SceneCounts.h"
#include "scene3d/SunAndDesign.h"
#include "scene3d/ViewInputFixture.h"

#include "document/environment/HomeEnv.h"
#include "document/home/HomeDocument.h"
#include "foundation/CommandManager.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/Rotate3DCommand.h"
#include "foundation/VectorFieldValues.h"
#include "render/scene/View3DEvents.h"
#include "scene3d/lights/Env3dObject.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/tools/LightDirection.h"
#include "scene3d/tools/Rotate3DViewHandler.h"
#include "ui/QEnvEditWidget.h"
#include "ui/properties/PropertyManager.h"
#include "ui/properties/QCommonPropertyWidget.h"
#include "ui/properties/QPropertyRowBase.h"
#include "ui_QEnvEditWidget.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <QDoubleSpinBox>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

using Ogre::Vector3;

// The view's key event carries a virtual key code, in which Escape is 27; Qt::Key_Escape has
// another value.
constexpr int EscapeKey = 27;

// A tool of another button, standing for whatever the toolbar or a menu had armed.
struct OtherTool : WithButton3DViewHandler {
};

// The lighting panel over the headless engine with its sun, the real view service and the
// design's environment; the camera stands at (10, 10, 1.6) looking along +x.
class QEnvEditWidgetTest : public ViewInputFixture
{
protected:
    void SetUp() override
    {
        ViewInputFixture::SetUp();
        createSceneSun(scene);
        // A slanted direction, so an arrow left along one of the axes cannot pass for one aligned
        // with the sun.
        ASSERT_TRUE(Env3dObject::aimSun(Vector3(1, 1, -1)));
        freshCurrentDesign();
        ServiceRegistry::instance()->registerService(&properties, IPropertyWidgetRefresher::serviceId);
        lookFrom(Vector3(10, 10, 1.6f), Vector3::UNIT_X);
        otherButton.setCheckable(true);
        other.button = &otherButton;
        // Built last, when the scene, the sun, the design and the property service are in place.
        panel = std::make_unique<QEnvEditWidget>();
    }
    void TearDown() override
    {
        // The panel goes first, while the service, the design and the sun its tool works with are
        // still there; the base class takes its own part down last.
        panel.reset();
        service.clearToolHandlers();
        HomeDocument::current()->clear();
        // The pointer is global and would otherwise still be set when the next test begins.
        ViewGlobals::sun = nullptr;
        ViewInputFixture::TearDown();
    }

    // The pose changes in two steps, so what follows the camera should be checked only after both.
    static void lookFrom(const Vector3& position, const Vector3& direction)
    {
        ViewGlobals::setCameraDirection(direction);
        ViewGlobals::setCameraPosition(position);
    }
    // From (10, 10, 1.6) looking along +x this gives (15, 10, 1.6).
    static Vector3 aheadOfCamera() { return ViewGlobals::cameraPosition() + ViewGlobals::cameraDirection() * 5; }

    QToolButton* button() const { return panel->form()->_btnRotateDirLight; }
    LightDirection* proxy() const { return panel->directionProxy(); }
    bool arrowShown() const
    {
        // The list is tested before front() is called on it; the first mesh stands for the whole
        // arrow.
        return !proxy()->arrowMeshes().empty() && proxy()->arrowMeshes().front()->entity()->isVisible();
    }
    bool toolInstalled() const { return service.handler(1) == panel->directionHandler(); }
    void pressKey(int key)
    {
        View3DKeyEvent event;
        event.virtualKey = key;
        service.keyPressed(&event);
    }
    // The tool is off for good: the arrow hidden and no longer following the camera.
    void expectOff(const char* how)
    {
        SCOPED_TRACE(how);
        EXPECT_FALSE(toolInstalled());
        EXPECT_FALSE(button()->isChecked());
        EXPECT_FALSE(arrowShown());
        // Read before the camera jumps: a proxy that still followed it would land at (-3, 9, 2).
        // The camera stays at the new pose, so a test that goes on has to place it again.
        const Vector3 left = proxy()->position3d();
        lookFrom(Vector3(-3, 4, 2), Vector3::UNIT_Y);
        EXPECT_EQ(proxy()->position3d(), left) << "the camera still moves the proxy";
    }

    PropertyManager properties;
    QToolButton otherButton;
    OtherTool other;
    // Held by pointer so that a test can delete the panel while the scene and the services live
    // on.
    std::unique_ptr<QEnvEditWidget> panel;
};

void expectNear(const Vector3& a, const Vector3& b, const char* what)
{
    // Positions and directions come out of float arithmetic, so they are compared by distance and
    // not for equality.
    EXPECT_LT(a.distance(b), 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x
                                    << ", " << b.y << ", " << b.z << ")";
}

TEST_F(QEnvEditWidgetTest, TheEnvironmentEditorSitsAtItsPlaceAndComesBackOnEveryShow)
{
    EXPECT_EQ(panel->size(), QSize(361, 348));
    EXPECT_EQ(panel->form()->_lbEnvProperty->text(), QStringLiteral("环境光参数"));
    EXPECT_EQ(button()->text(), QStringLiteral("照射方向"));
    EXPECT_TRUE(button()->isCheckable());
    EXPECT_FALSE(button()->icon().isNull()) << "the picture is in the resources";

    panel->showEnvProperties();
    auto* editor = panel->findChild<QCommonPropertyWidget*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->classDefinition(), HomeDocument::current()->getEnv()->classDefinition());
    EXPECT_EQ(editor->pos(), QPoint(10, 30));
    // The panel itself has not been shown, so isVisible() would be false; isVisibleTo() tells
    // whether the editor would appear along with the panel.
    EXPECT_TRUE(editor->isVisibleTo(panel.get()));

    // Another panel of the shell takes the one editor of the class; the next show takes it back.
    QWidget elsewhere;
    // setParent() also hides a widget, so the next show has to adopt the editor and make it
    // visible again. An editor left here would be deleted together with its new parent.
    editor->setParent(&elsewhere);
    panel->showEnvProperties();
    EXPECT_EQ(editor->parentWidget(), panel.get());
    EXPECT_TRUE(editor->isVisibleTo(panel.get()));
    // Taken out of the panel and deleted while the fixture still stands, so the panel has no such
    // child left when it goes.
    editor->setParent(nullptr);
    delete editor;
}

TEST_F(QEnvEditWidgetTest, TheToolEndsOtherToolsAndShowsTheArrowFiveMetresAheadAlongTheSun)
{
    other.install();
    // A local object in slot 2: the tool's start has to take it out, and the check on the slot
    // below proves that no pointer to it stays there.
    OtherTool selectHandler;
    service.setHandler(&selectHandler, 2);
    ASSERT_TRUE(otherButton.isChecked());

    button()->click();
    EXPECT_TRUE(toolInstalled());
    EXPECT_EQ(service.handler(2), nullptr) << "the operate mode's select handler leaves";
    EXPECT_FALSE(otherButton.isChecked());
    EXPECT_TRUE(button()->isChecked());

    EXPECT_TRUE(arrowShown());
    expectNear(proxy()->position3d(), Vector3(15, 10, 1.6f), "proxy");
    expectNear(proxy()->gizmoNode()->getPosition(), Vector3(15, 10, 1.6f), "arrow");
    // The arrow's own axis is +z, so turning UNIT_Z by the node's orientation gives where it
    // points: about (0.577, 0.577, -0.577).
    expectNear(proxy()->gizmoNode()->getOrientation() * Vector3::UNIT_Z, Vector3(1, 1, -1).normalisedCopy(),
               "arrow along the sun");
    expectNear(panel->directionHandler()->gizmoRoot()->getPosition(), Vector3(15, 10, 1.6f), "rings");
}

TEST_F(QEnvEditWidgetTest, TheArrowAndTheRingsFollowTheCamera)
{
    button()->click();
    ASSERT_TRUE(toolInstalled());
    // The tool stays on from one pose to the next. The second direction has length 1.5, so the
    // expected place is worked out from what ViewGlobals holds and not from the pose.
    for (const auto& pose : {std::make_pair(Vector3(0, 0, 3), Vector3(0, 1, 0)),
                             std::make_pair(Vector3(2, -4, 1), Vector3(-1, 1, -0.5f))}) {
        lookFrom(pose.first, pose.second);
        expectNear(proxy()->position3d(), aheadOfCamera(), "proxy");
        expectNear(proxy()->gizmoNode()->getPosition(), aheadOfCamera(), "arrow");
        expectNear(panel->directionHandler()->gizmoRoot()->getPosition(), aheadOfCamera(), "rings");
    }
    // The rings turn the proxy at its new place: a level ray beside the centre meets the
    // level ring.
    lookFrom(Vector3(0, 0, 3), Vector3::UNIT_Y);
    const Vector3 centre = proxy()->position3d();
    // The centre is (0, 5, 3); with a scale of 1 this point is (0.8, 5, 3). It is as high as the
    // camera, so the ray has no z part. Using the gizmo's scale keeps the point near the ring at
    // whatever size the rings are drawn.
    const Vector3 beside = centre + Vector3::UNIT_X * 0.8f * panel->directionHandler()->gizmoScale();
    const Ogre::Ray ray(ViewGlobals::cameraPosition(), (beside - ViewGlobals::cameraPosition()).normalisedCopy());
    Vector3 hit;
    EXPECT_EQ(panel->directionHandler()->pickRing(ray, hit), 2);
}

// The sun's panel shows the direction the arrow gives the sun as it turns, and again the one
// an undo of the turn gives back: the fields never keep a direction the design does not hold.
TEST_F(QEnvEditWidgetTest, TheSunsDirectionFieldsFollowTheArrowAndItsUndo)
{
    ICommandManager commands;
    ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
    panel->showEnvProperties();
    auto* editor = panel->findChild<QCommonPropertyWidget*>();
    ASSERT_NE(editor, nullptr);
    QPropertyRowBase* row = nullptr;
    for (QPropertyRowBase* candidate : editor->rows())
        if (candidate->field()->name == "directLightDir")
            row = candidate;
    // The row is looked up by field name, and everything below reads its editor, so the test stops
    // here if the name is not found.
    ASSERT_NE(row, nullptr);
    // Joins the spin boxes' texts in child order. The direction (0, 1, -1) has unit form (0,
    // 0.707, -0.707) and so reads "0.00 0.71 -0.71".
    const auto shown = [&] {
        QStringList texts;
        for (QDoubleSpinBox* box : row->editor()->findChildren<QDoubleSpinBox*>())
            texts << box->text();
        return texts.join(' ').toStdString();
    };
    const std::string before = shown();
    // The start has to differ from the direction set later, or fields that never change would
    // pass.
    ASSERT_NE(before, "0.00 0.71 -0.71");

    button()->click();
    // Both are taken before the turn: the command needs the old orientation and the old
    // environment values to go back to.
    const Ogre::Quaternion start = proxy()->orientation();
    const VectorFieldValues startFields = VectorFieldValues::of(HomeDocument::current()->getEnv());
    // What the rotate tool does at each step of a drag, and at its end.
    proxy()->setOrientation(LightDirection::orientationAlong(Vector3(0, 1, -1)));
    EXPECT_EQ(shown(), "0.00 0.71 -0.71");
    commands.push(new Rotate3DCommand(proxy(), proxy(), start, startFields));

    commands.undo();
    EXPECT_EQ(shown(), before);
    commands.redo();
    EXPECT_EQ(shown(), "0.00 0.71 -0.71");
    editor->setParent(nullptr);
    delete editor;
}

TEST_F(QEnvEditWidgetTest, EscapeEndsTheToolOnTheNextTick)
{
    button()->click();
    pressKey(EscapeKey);
    EXPECT_TRUE(toolInstalled()) << "never inside the dispatch that delivered the key";
    EXPECT_TRUE(arrowShown());
    // The key only queues the end of the tool; running the queue plays the part of the next tick.
    DeferredCallQueue::run();
    expectOff("Escape");
}

// Whatever takes the tool out of its slot shuts it down, and it comes back on the next click.
TEST_F(QEnvEditWidgetTest, EveryWayOutShutsTheToolDown)
{
    // Each way runs on the same panel, so every round after the first also shows that the tool can
    // start again after the way out before it.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"a second click", [&] { button()->click(); }},
        {"another tool", [&] { other.install(); }},
        {"the slots cleared", [&] { service.clearToolHandlers(); }},
        {"the handler uninstalled", [&] { panel->directionHandler()->uninstall(); }},
    };
    for (const auto& way : ways) {
        // expectOff() leaves the camera elsewhere, so each round puts it back first.
        lookFrom(Vector3(10, 10, 1.6f), Vector3::UNIT_X);
        button()->click();
        ASSERT_TRUE(toolInstalled()) << way.first;
        ASSERT_TRUE(arrowShown()) << way.first;
        way.second();
        expectOff(way.first);
    }
}

TEST_F(QEnvEditWidgetTest, DeletingThePanelWithTheToolOnLeavesNothingBehind)
{
    // Counted with the panel built but the tool not yet started, so equal counts mean that
    // whatever the click added to the scene is gone.
    const SceneCounts before = sceneCounts(scene);
    button()->click();
    ASSERT_TRUE(toolInstalled());
    panel.reset();
    EXPECT_EQ(service.handler(1), nullptr);
    EXPECT_EQ(sceneCounts(scene), before) << "the arrow and the rings went with the panel";
    // Neither the view service nor the camera reaches the freed panel.
    pressKey(EscapeKey);
    // Runs anything the key may have queued, so that a call into the deleted panel would happen
    // here and not in a later test.
    DeferredCallQueue::run();
    lookFrom(Vector3(1, 2, 3), Vector3::UNIT_Y);
    View3DMouseEvent move = mouse(400, 300);
    service.mouseMoved(&move);
}

} // namespace
