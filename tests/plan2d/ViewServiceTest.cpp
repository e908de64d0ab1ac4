/*
 * Sends synthetic mouse and key events through the plan view and compares the calls that recording
 * handlers append to one shared log with exact expected lists. Handlers enter the view service's
 * numbered slots either directly, through setHandler, or as tools, through install or their
 * button; each way adds activation entries, so tests clear the log before the event they examine.
 * Leaving a tool by Escape is spread over later turns of the event loop, which PlanDriver::tick
 * runs one at a time, so the place of a tick between two checks is part of what is tested.
 */
#include "PlanFixture.h"
#include "RecordingHandler.h"

#include "plan2d/IObjectEditor.h"

#include <QCursor>
#include <QPushButton>

using Log = std::vector<std::string>;

namespace {

class CountingEditor : public IObjectEditor {
public:
    void deleteSelection() override { ++deletions; }
    int deletions = 0;
};

} // namespace

// The log stands before the handlers because they write into it: members are destroyed in reverse
// order, so it outlives both and can still take an entry while they end.
class ViewServiceTest : public PlanFixture {
protected:
    Log log;
    RecordingHandler tool{log, "tool"};
    RecordingHandler extra{log, "extra"};
};

// Slots 1 and 3 are filled and slot 2 is left empty, so the first press also shows that a gap does
// not stop the dispatch. Once the tool consumes the press, slot 3 must not hear of it.
TEST_F(ViewServiceTest, SlotsAreOfferedInOrderUntilOneConsumes)
{
    viewService.setHandler(&tool, 1);
    viewService.setHandler(&extra, 3);
    log.clear();

    driver->press({1, 1});
    EXPECT_EQ(log, (Log{"tool.press", "extra.press"}));

    log.clear();
    tool.consumes = {"press"};
    driver->press({1, 1});
    EXPECT_EQ(log, (Log{"tool.press"}));
}

// The dispatch has to read a slot when it reaches it, not from a copy taken at the start. With a
// copy, the log would also hold extra.press, a call to a handler already deactivated.
TEST_F(ViewServiceTest, SlotChangedDuringDispatchIsSeenChanged)
{
    // A handler in slot 1 that empties slot 3 while it handles the event.
    struct Clearing : IView2DEventHandler {
        IViewService2D* service = nullptr;
        bool mousePressed(QMouseEvent*, IView2D*) override
        {
            service->setHandler(nullptr, 3);
            return false;
        }
    } clearing;
    clearing.service = &viewService;
    viewService.setHandler(&clearing, 1);
    viewService.setHandler(&extra, 3);
    log.clear();

    driver->press({1, 1});
    EXPECT_EQ(log, (Log{"extra.deactivate"}));
}

// Setting the handler a slot already holds restarts it, which gives the second and third entries
// of the log. Removing a handler from a slot it is not in logs nothing, and clearing deactivates
// slot 1 before slot 2.
TEST_F(ViewServiceTest, SetRemoveAndClearActivateAndDeactivate)
{
    viewService.setHandler(&tool, 1);
    viewService.setHandler(&tool, 1); // the same handler again
    viewService.removeHandler(&extra, 1); // not in the slot
    viewService.setHandler(&extra, 2);
    viewService.clearHandlers();
    EXPECT_EQ(log, (Log{"tool.activate", "tool.deactivate", "tool.activate", "extra.activate", "tool.deactivate",
                        "extra.deactivate"}));
    EXPECT_EQ(viewService.handler(1), nullptr);
    EXPECT_NE(viewService.handler(0), nullptr) << "slot 0 keeps the viewport handler";

    log.clear();
    viewService.setHandler(&tool, 1);
    viewService.removeHandler(&tool, 1);
    EXPECT_EQ(log, (Log{"tool.activate", "tool.deactivate"}));
    EXPECT_EQ(viewService.handler(1), nullptr);
}

// The deletion is a fallback after the slots: the tool sees the key first, and the editor is asked
// when no handler consumed it. The count stays at 1 for a consumed Delete and for an unconsumed
// key that is not Delete.
TEST_F(ViewServiceTest, UnconsumedDeleteDeletesTheSelection)
{
    CountingEditor editor;
    // The editor is reached by its service id, so the counter has to be registered before the
    // first key press.
    ServiceRegistry::instance()->registerService(&editor, IObjectEditor::kServiceId);
    viewService.setHandler(&tool, 1);

    driver->keyPress(Qt::Key_Delete);
    EXPECT_EQ(editor.deletions, 1);

    tool.consumes = {"keyPress"};
    driver->keyPress(Qt::Key_Delete);
    EXPECT_EQ(editor.deletions, 1) << "a tool that consumes Delete keeps it";

    tool.consumes = {};
    driver->keyPress(Qt::Key_A);
    EXPECT_EQ(editor.deletions, 1);
}

TEST_F(ViewServiceTest, CursorReturnsToDefaultUnlessAHandlerKeepsIt)
{
    // The two flags are independent, so the test can tell a cursor kept because it was set during
    // this move from one kept because the move was consumed.
    struct Cursoring : IView2DEventHandler {
        bool consume = false;
        bool setCursor = false;
        bool mouseMoved(QMouseEvent*, IView2D* view) override
        {
            if (setCursor)
                view->setCursor(Qt::CrossCursor);
            return consume;
        }
    } handler;
    viewService.setHandler(&handler, 1);
    QWidget* widget = view();

    handler.setCursor = true;
    driver->move({1, 1});
    EXPECT_EQ(widget->cursor().shape(), Qt::CrossCursor) << "set during an unconsumed move";

    handler.setCursor = false;
    handler.consume = true;
    driver->move({1.5f, 1});
    EXPECT_EQ(widget->cursor().shape(), Qt::CrossCursor) << "a consumed move leaves the cursor";

    // Neither flag is set now, so the cross left by the earlier moves has to give way to the
    // arrow.
    handler.consume = false;
    driver->move({2, 1});
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
}

// A select tool passes events on to its children as the service does to its slots, and a child
// that consumes also ends the dispatch for the slots behind the select tool.
TEST_F(ViewServiceTest, SelectToolForwardsToEnabledChildrenInOrder)
{
    ChildViewEventHandler select(3);
    RecordingHandler first(log, "first");
    RecordingHandler second(log, "second");
    RecordingHandler third(log, "third");
    select.setChild(&first, 0);
    select.setChild(&second, 1);
    select.setChild(&third, 2);
    second.setEnabled(false);
    third.consumes = {"press"};

    viewService.setHandler(&select, 1);
    // The second child is disabled but activated all the same: being disabled keeps events away,
    // not activation or, at the end of the test, deactivation.
    EXPECT_EQ(log, (Log{"first.activate", "second.activate", "third.activate"}));

    log.clear();
    viewService.setHandler(&tool, 2);
    log.clear();
    driver->press({1, 1});
    EXPECT_EQ(log, (Log{"first.press", "third.press"})) << "disabled skipped; the consumer stops slot 2";

    log.clear();
    driver->wheel({1, 1}, 120, Qt::ShiftModifier);
    EXPECT_EQ(log, (Log{"tool.wheel"})) << "children never see the wheel";

    log.clear();
    driver->keyPress(Qt::Key_Escape);
    EXPECT_EQ(log, (Log{"first.keyPress", "third.keyPress", "tool.keyPress"}))
        << "the select tool has no Escape of its own";
    // A tool that leaves on Escape empties its slot one tick after the key. Without this tick the
    // check below would pass even if the select tool were about to leave.
    PlanDriver::tick();
    EXPECT_EQ(viewService.handler(1), &select);

    log.clear();
    viewService.clearHandlers();
    EXPECT_EQ(log, (Log{"first.deactivate", "second.deactivate", "third.deactivate", "tool.deactivate"}));
}

TEST_F(ViewServiceTest, EscapeLeavesTheToolOverThreeTicks)
{
    QPushButton toolButton;
    QPushButton selectButton;
    toolButton.setCheckable(true);
    selectButton.setCheckable(true);
    RecordingTool creator(log, "creator");
    // None of its seven child places is filled, so the log shows the select tool's own calls
    // alone.
    Recording<ChildViewEventHandler> select(log, "select", 7);
    creator.setButton(&toolButton);
    select.setButton(&selectButton);
    creator.setNextHandler(&select);
    // Installing takes slot 1 and checks the button, so the button must have been given to the
    // tool before.
    creator.install();
    EXPECT_TRUE(toolButton.isChecked());
    view()->setTipText(QStringLiteral("tip"));
    log.clear();

    // Tick of the key press: the tool consumes Escape and stays.
    driver->keyPress(Qt::Key_Escape);
    EXPECT_EQ(log, (Log{"creator.keyPress"}));
    EXPECT_EQ(viewService.handler(1), &creator);
    EXPECT_TRUE(creator.isEscapePressed());

    // Next tick: the slots are cleared and the tool deactivated.
    log.clear();
    PlanDriver::tick();
    EXPECT_EQ(log, (Log{"creator.deactivate"}));
    EXPECT_EQ(viewService.handler(1), nullptr);
    EXPECT_FALSE(toolButton.isChecked());
    EXPECT_FALSE(view()->tip()->isVisible());
    EXPECT_FALSE(creator.isEscapePressed());

    // The tick after: the select tool takes slot 1 with its button checked.
    log.clear();
    PlanDriver::tick();
    EXPECT_EQ(log, (Log{"select.activate"}));
    EXPECT_EQ(viewService.handler(1), &select);
    EXPECT_TRUE(selectButton.isChecked());

    log.clear();
    // One more tick shows that the sequence is over: a return call posted twice would log a second
    // activation here.
    PlanDriver::tick();
    EXPECT_TRUE(log.empty());
}

// Choosing another tool's button replaces the first tool at once. Its next handler is meant for
// Escape, so select must not appear in the log.
TEST_F(ViewServiceTest, SwitchingToolsWithoutEscapeHasNoReturnCall)
{
    QPushButton firstButton;
    QPushButton secondButton;
    firstButton.setCheckable(true);
    secondButton.setCheckable(true);
    RecordingTool first(log, "first");
    RecordingTool second(log, "second");
    RecordingTool select(log, "select");
    first.setButton(&firstButton);
    second.setButton(&secondButton);
    first.setNextHandler(&select);

    firstButton.setChecked(true);
    first.syncWithButton();
    secondButton.setChecked(true);
    second.syncWithButton();
    // Two ticks are as many as the return after Escape needs, so a wrongly posted return would
    // have put select into slot 1 by now.
    PlanDriver::tick();
    PlanDriver::tick();
    EXPECT_EQ(log, (Log{"first.activate", "first.deactivate", "second.activate"}));
    EXPECT_EQ(viewService.handler(1), &second);
    EXPECT_FALSE(firstButton.isChecked());

    second.uninstall();
    EXPECT_EQ(viewService.handler(1), nullptr);
    EXPECT_FALSE(secondButton.isChecked());
}

TEST_F(ViewServiceTest, HandlerThatEndsLeavesNoDanglingSlotOrCall)
{
    QPushButton button;
    button.setCheckable(true);
    RecordingTool select(log, "select");
    select.setButton(&button);
    {
        RecordingTool creator(log, "creator");
        creator.setNextHandler(&select);
        creator.install();
        driver->keyPress(Qt::Key_Escape);
        PlanDriver::tick(); // deactivated; the return call is posted
    }
    PlanDriver::tick(); // the return call of a handler that is gone does nothing
    EXPECT_EQ(viewService.handler(1), nullptr);
    // An unchecked button confirms that the select tool was not installed, even briefly.
    EXPECT_FALSE(button.isChecked());

    {
        // The handler is not removed by hand: its destructor has to take it out of slot 2.
        RecordingHandler shortLived(log, "shortLived");
        viewService.setHandler(&shortLived, 2);
    }
    EXPECT_EQ(viewService.handler(2), nullptr);
    driver->press({1, 1}); // no dispatch to the freed handler
}

TEST_F(ViewServiceTest, HandlerDeletedThroughItsInterfaceEndsWhole)
{
    // A tool that owns something of its own, deleted as its owners hold it: through the base.
    struct OwningTool : WithButtonViewHandler {
        explicit OwningTool(bool& ended) : ended(ended) {}
        ~OwningTool() override { ended = true; }
        bool& ended;
    };
    bool ended = false;
    // The static type is the interface, so the delete below reaches the derived destructor, and
    // with it the flag, through a virtual destructor.
    IView2DEventHandler* handler = new OwningTool(ended);
    viewService.setHandler(handler, 1);
    delete handler;
    EXPECT_TRUE(ended);
    EXPECT_EQ(viewService.handler(1), nullptr);
    // The press would call into freed memory if the delete had left the pointer in slot 1.
    driver->press({1, 1});
}
