/*
 * Types keys into the shown view's widget and checks who gets them: the editor's selection, the
 * installed tool or the forwarder that stands for the menus. The services are registered before a
 * key is typed, and one pillar with an empty 3D object serves as the selection. Work a key puts
 * off waits in DeferredCallQueue until the test runs it as the next tick.
 */
#include "render_view/ViewFixture.h"

#include "document/contents/HomePillar.h"
#include "document/home/HomeDocument.h"
#include "foundation/CommandManager.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/View3DKeyTargets.h"
#include "render/scene/View3DEvents.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "scene3d/tools/Object3DEditor.h"
#include "scene3d/tools/WithButton3DViewHandler.h"

#include <QToolButton>

namespace {

// A 3D object with nothing to show: the keys only need something selected.
class EmptyObject : public ObjectBase3d
{
public:
    explicit EmptyObject(HomeEntityBase* entity) : ObjectBase3d(entity, nullptr) {}
    void build() override {}
    void applyEntity(HomeEntityBase*) override {}
};

struct RecordingForwarder : IService, IViewKeyForwarder
{
    // Copies the event, so that a test can read it after the call has returned.
    void forwardViewKey(View3DKeyEvent* event) override { keys.push_back(*event); }
    std::vector<View3DKeyEvent> keys;
};

// Keys typed into the shown 3D view, with the selection, the undo list and the editor's
// key forwarder registered as the program registers them.
class ViewKeysGlTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        ServiceRegistry* registry = ServiceRegistry::instance();
        registry->registerService(&editor, Object3DEditor::Identifier);
        registry->registerService(&commands, ICommandManager::serviceId);
        registry->registerService(&forwarder, IViewKeyForwarder::serviceId);
        pillar = new HomePillar;
        document.addEntity(pillar);
        object = new EmptyObject(pillar);
        object->initialise();
    }
    void TearDown() override
    {
        // The handlers leave their slots first. Calls still queued then run while the document and
        // the engine exist, and the undo list is emptied before the document.
        service.clearToolHandlers();
        DeferredCallQueue::run();
        commands.clear();
        document.clear();
        ViewFixture::TearDown();
    }
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view->renderWidget(), key, modifiers);
    }

    Object3DEditor editor;
    ICommandManager commands;
    RecordingForwarder forwarder;
    HomeDocument document;
    HomePillar* pillar = nullptr;
    EmptyObject* object = nullptr;
    // Outlive the tear-down, which takes the tools out of their slots.
    QToolButton button;
    WithButton3DViewHandler tool;
    int deactivations = 0;
};

} // namespace

TEST_F(ViewKeysGlTest, DeleteTakesTheSelectionAsOneUndoStepAndCtrlDeleteGoesToTheMenus)
{
    // The selection stays through Ctrl+Delete, so the plain Delete further down acts on the same
    // pillar.
    editor.select(object, object->sceneNode(), nullptr);

    type(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(pillar->isAlive());
    // The Ctrl key itself comes first, as a key of its own.
    ASSERT_FALSE(forwarder.keys.empty());
    EXPECT_EQ(forwarder.keys.back().virtualKey, 46);
    EXPECT_EQ(forwarder.keys.back().modifiers, View3DCtrl);

    // The Ctrl presses are already recorded, so the plain Delete is judged by the count not
    // growing.
    const size_t forwarded = forwarder.keys.size();
    type(Qt::Key_Delete);
    EXPECT_FALSE(pillar->isAlive());
    EXPECT_EQ(forwarder.keys.size(), forwarded) << "a plain Delete is not forwarded";
    // A single undo must bring the pillar back, which shows that the deletion was one step.
    commands.undo();
    EXPECT_TRUE(pillar->isAlive());
}

TEST_F(ViewKeysGlTest, EscapeEndsTheButtonToolOnTheNextTick)
{
    // A button that is not checkable would never report itself checked, and the check at the end
    // would prove nothing.
    button.setCheckable(true);
    tool.button = &button;
    tool.deactivated.connect([this] { ++deactivations; });
    tool.install();
    ASSERT_EQ(service.handler(1), &tool);

    type(Qt::Key_Escape);
    EXPECT_TRUE(forwarder.keys.empty()) << "the tool consumes Escape";
    // The tool is still in its slot after the key: its removal is queued, not done in the middle
    // of its own key handling.
    EXPECT_EQ(service.handler(1), &tool);
    DeferredCallQueue::run();
    EXPECT_EQ(service.handler(1), nullptr);
    EXPECT_FALSE(button.isChecked());
    EXPECT_EQ(deactivations, 1);
}
