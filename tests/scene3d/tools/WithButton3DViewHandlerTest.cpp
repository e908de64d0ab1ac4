/*
 * Exercises a 3D view tool tied to a checkable toolbar button, using a real view service but no
 * engine or window. Each tool reports its state in three places that the tests compare: the
 * service's slot, the button's check mark and a count of deactivation signals. Control reaches a
 * tool by direct install and uninstall, by a button click or by a key event. Escape takes effect
 * only when the deferred call queue is run, so the tests run that queue by hand.
 */
#include "foundation/DeferredCallQueue.h"
#include "foundation/ServiceRegistry.h"
#include "render/engine/IView3DService.h"
#include "scene3d/tools/WithButton3DViewHandler.h"

#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A tool that counts its deactivations, with its own checkable button wired as the toolbar
// wires it.
struct ButtonTool
{
    ButtonTool()
    {
        button.setCheckable(true);
        handler.button = &button;
        handler.deactivated.connect([this] { ++deactivations; });
        // A checkable button changes its check state before it emits clicked, so the handler
        // already sees the new state here.
        QObject::connect(&button, &QAbstractButton::clicked, [this] { handler.onButtonToggled(); });
    }
    // Declared before the handler and so destroyed after it, which keeps handler.button valid for
    // the handler's whole life.
    QToolButton button;
    WithButton3DViewHandler handler;
    int deactivations = 0;
};

class WithButton3DViewHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override { ServiceRegistry::instance()->registerService(&service, IView3DService::Identifier); }
    void TearDown() override
    {
        service.clearToolHandlers();
        // Calls that a test left queued run here, while the service is still registered and both
        // tools still exist.
        DeferredCallQueue::run();
        ServiceRegistry::instance()->reset();
    }
    bool press(int key, int modifiers = 0)
    {
        View3DKeyEvent event{key, modifiers};
        return first.handler.keyPressed(&event, nullptr);
    }

    IView3DService service;
    ButtonTool first;
    ButtonTool second;
};

} // namespace

TEST_F(WithButton3DViewHandlerTest, InstallAndUninstallFollowTheButton)
{
    first.handler.slot = 3;
    first.handler.install();
    EXPECT_EQ(service.handler(3), &first.handler);
    EXPECT_TRUE(first.button.isChecked());
    first.handler.uninstall();
    EXPECT_EQ(service.handler(3), nullptr);
    EXPECT_FALSE(first.button.isChecked());
    EXPECT_EQ(first.deactivations, 1);
}

TEST_F(WithButton3DViewHandlerTest, EscapeIsConsumedAtOnceAndClearsTheToolsOnTheNextTick)
{
    first.handler.install();
    // The first tool stays in slot 1, so the two are installed side by side and one Escape has to
    // end both.
    second.handler.slot = 2;
    second.handler.install();
    EXPECT_FALSE(press(0x41));
    EXPECT_TRUE(press(27, View3DCtrl)); // modifiers are not looked at

    // Nothing changes inside the dispatch that delivered the key.
    EXPECT_EQ(service.handler(1), &first.handler);
    EXPECT_TRUE(first.button.isChecked());
    EXPECT_EQ(first.deactivations, 0);

    DeferredCallQueue::run();
    for (int slot = 1; slot < IView3DService::SlotCount; ++slot)
        EXPECT_EQ(service.handler(slot), nullptr);
    EXPECT_EQ(first.deactivations, 1);
    EXPECT_EQ(second.deactivations, 1);
    EXPECT_FALSE(first.button.isChecked());
    EXPECT_FALSE(second.button.isChecked());
}

TEST_F(WithButton3DViewHandlerTest, ButtonClicksSwitchToolsAndTheActiveOnesButtonSwitchesItOff)
{
    first.button.click();
    EXPECT_EQ(service.handler(1), &first.handler);
    EXPECT_TRUE(first.button.isChecked());

    // Another tool's button takes the slot over.
    second.button.click();
    EXPECT_EQ(service.handler(1), &second.handler);
    EXPECT_FALSE(first.button.isChecked());
    EXPECT_EQ(first.deactivations, 1);

    // The active tool's button again: deactivated once, unchecked, no tool left.
    second.button.click();
    // A count of 1 shows that the click, which also unchecks the button by itself, does not end
    // the tool twice.
    EXPECT_EQ(second.deactivations, 1);
    EXPECT_FALSE(second.button.isChecked());
    for (int slot = 1; slot < IView3DService::SlotCount; ++slot)
        EXPECT_EQ(service.handler(slot), nullptr);
}
