/*
 * Puts recording handlers into the service's numbered slots and checks who was called, in what
 * order and what a consumed event stops. The handlers append "name.event" to one shared log, so
 * calls to different handlers can be compared as a single sequence. Tests choose the consume flags
 * before they send an event, and clear the log once the slots are filled, because filling a slot
 * already logs an activation. The key tests go one step further: a key no handler consumed reaches
 * fake services found through the global registry.
 */
#include "foundation/View3DKeyTargets.h"
#include "render/engine/IView3DService.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records every call with its name, and consumes the operations it is told to.
struct RecordingHandler : IView3DEventHandler
{
    RecordingHandler(std::string name, std::vector<std::string>& log)
        : name(std::move(name))
        , log(log)
    {
    }
    // The call is logged whether or not it is consumed; the result is what the service uses to
    // stop or go on.
    bool record(const char* what, bool consume)
    {
        log.push_back(name + "." + what);
        return consume;
    }
    bool mousePressed(View3DMouseEvent*, IView3D*) override { return record("pressed", consumePress); }
    bool mouseReleased(View3DMouseEvent*, IView3D*) override { return record("released", false); }
    bool mouseMoved(View3DMouseEvent*, IView3D*) override { return record("moved", false); }
    bool wheelTurned(View3DMouseEvent*, IView3D* view) override
    {
        // Kept so that a test can compare it with the pointer given to setView.
        seenView = view;
        return record("wheel", consumeWheel);
    }
    bool keyPressed(View3DKeyEvent*, IView3D*) override { return record("key", consumeKey); }
    void activate() override { log.push_back(name + ".activate"); }
    void deactivate() override { log.push_back(name + ".deactivate"); }

    std::string name;
    std::vector<std::string>& log;
    bool consumePress = false;
    bool consumeWheel = false;
    bool consumeKey = false;
    IView3D* seenView = nullptr;
};

// Only the address of this view matters to the tests, so its methods return defaults.
struct FakeView : IView3D
{
    Ogre::Ray cameraRayAt(int, int) override { return {}; }
    Ogre::Vector2 viewportPointAt(int, int) override { return {}; }
    void takeKeyboard() override {}
};

class IView3DServiceTest : public ::testing::Test
{
protected:
    // The handlers below hold a reference to log, so it is declared before them and destroyed
    // after them.
    std::vector<std::string> log;
    IView3DService service;
    RecordingHandler camera{"camera", log};
    RecordingHandler tool{"tool", log};
    RecordingHandler select{"select", log};
};

// The services that receive the keys no handler consumed.
struct FakeSelection : IService, I3DSelectionDeleter
{
    void deleteSelected() override { ++deletions; }
    int deletions = 0;
};
struct FakeEditorApp : IService, IViewKeyForwarder
{
    // Packs key and modifiers into one number: key 46 with View3DCtrl is recorded as 461, key 27
    // alone as 270.
    void forwardViewKey(View3DKeyEvent* event) override { forwarded.push_back(event->virtualKey * 10 + event->modifiers); }
    std::vector<int> forwarded;
};

class View3DKeyFallbackTest : public IView3DServiceTest
{
protected:
    void SetUp() override
    {
        // The registry outlives the test and is given the addresses of this fixture's members, so
        // TearDown must empty it before they are destroyed.
        ServiceRegistry::instance()->registerService(&selection, I3DSelectionDeleter::serviceId);
        ServiceRegistry::instance()->registerService(&editorApp, IViewKeyForwarder::serviceId);
        // The camera consumes no key by default, so keys fall through to the services until a test
        // sets consumeKey.
        service.setHandler(&camera, 0);
    }
    void TearDown() override { ServiceRegistry::instance()->reset(); }

    void press(int key, int modifiers)
    {
        View3DKeyEvent event{key, modifiers};
        service.keyPressed(&event);
    }

    FakeSelection selection;
    FakeEditorApp editorApp;
};

} // namespace

TEST_F(View3DKeyFallbackTest, DeleteAloneDeletesTheSelectionAndEveryOtherKeyGoesToTheMenus)
{
    press(46, 0);
    EXPECT_EQ(selection.deletions, 1);
    EXPECT_TRUE(editorApp.forwarded.empty());

    // Delete with a modifier is a shortcut like any other key.
    press(46, View3DCtrl);
    press(0x53, View3DCtrl);
    press(27, 0);
    EXPECT_EQ(selection.deletions, 1);
    EXPECT_EQ(editorApp.forwarded, (std::vector<int>{461, 0x53 * 10 + 1, 270}));

    // A consumed key goes nowhere else.
    camera.consumeKey = true;
    // One key of each route: unconsumed, 46 would raise the deletions to 2 and 0x41 would add a
    // fourth forwarded key.
    press(46, 0);
    press(0x41, 0);
    EXPECT_EQ(selection.deletions, 1);
    EXPECT_EQ(editorApp.forwarded.size(), 3u);
}

TEST_F(View3DKeyFallbackTest, UnconsumedKeysWithoutTheServicesAreDropped)
{
    // SetUp has registered both services; emptying the registry leaves the new service, which has
    // no handlers either, with nowhere to send a key.
    ServiceRegistry::instance()->reset();
    IView3DService fresh;
    View3DKeyEvent event{46, 0};
    fresh.keyPressed(&event);
    event.modifiers = View3DCtrl;
    fresh.keyPressed(&event);
    // The fakes are still alive, so their counters would show a call that got through.
    EXPECT_EQ(selection.deletions, 0);
    EXPECT_TRUE(editorApp.forwarded.empty());
}

TEST_F(IView3DServiceTest, SlotsOutsideTheFourAreIgnored)
{
    // The values just below and just above the valid range 0 to 3, and one far outside it.
    for (int slot : {-1, 4, 100}) {
        service.setHandler(&tool, slot);
        service.removeHandler(&tool, slot);
        EXPECT_EQ(service.handler(slot), nullptr);
    }
    EXPECT_TRUE(log.empty());
    for (int slot = 0; slot < IView3DService::SlotCount; ++slot)
        EXPECT_EQ(service.handler(slot), nullptr);
}

TEST_F(IView3DServiceTest, HandlersAreDeletedThroughTheInterface)
{
    struct Counted : IView3DEventHandler
    {
        // Deleting through the interface pointer runs this destructor only because the interface's
        // own is virtual; the override on it stops the build if that changes.
        explicit Counted(int& destroyed) : destroyed(destroyed) {}
        ~Counted() override { ++destroyed; }
        int& destroyed;
    };
    int destroyed = 0;
    IView3DEventHandler* handler = new Counted(destroyed);
    delete handler;
    EXPECT_EQ(destroyed, 1);
}

TEST_F(IView3DServiceTest, EventsGoThroughTheSlotsInOrderUntilOneConsumes)
{
    FakeView view;
    service.setView(&view);
    service.setHandler(&camera, 0);
    service.setHandler(&tool, 1);
    service.setHandler(&select, 2);
    log.clear();

    // The tool sits in the middle slot: the camera before it still sees the press, select after it
    // does not.
    tool.consumePress = true;
    View3DMouseEvent press;
    service.mousePressed(&press);
    EXPECT_EQ(log, (std::vector<std::string>{"camera.pressed", "tool.pressed"}));

    // Nobody consumes the wheel: every slot sees it, with the view.
    log.clear();
    View3DMouseEvent wheel;
    service.wheelTurned(&wheel);
    EXPECT_EQ(log, (std::vector<std::string>{"camera.wheel", "tool.wheel", "select.wheel"}));
    EXPECT_EQ(select.seenView, &view);

    log.clear();
    camera.consumeKey = true;
    View3DKeyEvent key;
    service.keyPressed(&key);
    EXPECT_EQ(log, (std::vector<std::string>{"camera.key"}));
}

TEST_F(IView3DServiceTest, SlotChangesActivateAndDeactivateOnce)
{
    service.setHandler(&tool, 1);
    // Setting the handler the slot already holds must not activate it a second time.
    service.setHandler(&tool, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"tool.activate"}));

    log.clear();
    service.setHandler(&select, 1);
    // The old handler is told to stop before the new one starts, so the two are never active in
    // the slot together.
    EXPECT_EQ(log, (std::vector<std::string>{"tool.deactivate", "select.activate"}));

    // Removing a handler the slot does not hold changes nothing.
    log.clear();
    // Two mismatches: the tool has already been replaced in slot 1, and select is held by slot 1,
    // not 2.
    service.removeHandler(&tool, 1);
    service.removeHandler(&select, 2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(service.handler(1), &select);

    service.removeHandler(&select, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"select.deactivate"}));
    EXPECT_EQ(service.handler(1), nullptr);
}

TEST_F(IView3DServiceTest, ClearingToolsLeavesTheCameraSlot)
{
    service.setHandler(&camera, 0);
    // With only the camera set there is no tool to clear; the call must leave slot 0 alone here
    // too.
    service.clearToolHandlers();
    service.setHandler(&tool, 1);
    // Slot 2 stays empty, so the clearing has to pass over a gap to reach slot 3.
    service.setHandler(&select, 3);
    log.clear();
    service.clearToolHandlers();
    EXPECT_EQ(log, (std::vector<std::string>{"tool.deactivate", "select.deactivate"}));
    EXPECT_EQ(service.handler(0), &camera);
    for (int slot = 1; slot < IView3DService::SlotCount; ++slot)
        EXPECT_EQ(service.handler(slot), nullptr);
}
