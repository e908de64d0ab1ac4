#include "RecordingCommand.h"
#include "TempAppDir.h"

#include "foundation/ChangeGate.h"
#include "foundation/CommandManager.h"
#include "foundation/EventBoundary.h"
#include "foundation/MultipleCommand.h"
#include "foundation/PendingCommand.h"
#include "foundation/ServiceRegistry.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

using Journal = std::vector<std::string>;

namespace {

// Sets a value and puts the old one back on undo, as the plan tools' commands do.
class SetValueCommand : public ICommand {
public:
    SetValueCommand(int& target, int value) : m_target(target), m_old(target) { m_target = value; }
    void undo() override { std::swap(m_target, m_old); }
    void redo() override { std::swap(m_target, m_old); }

private:
    int& m_target;
    int m_old;
};

// Journals like RecordingCommand, and throws from the step it is told to.
class FailingCommand : public RecordingCommand {
public:
    FailingCommand(Journal& journal, int id, bool failUndo, bool failRedo)
        : RecordingCommand(journal, id), m_failUndo(failUndo), m_failRedo(failRedo)
    {
    }
    void undo() override
    {
        if (m_failUndo)
            throw std::runtime_error("undo failed");
        RecordingCommand::undo();
    }
    void redo() override
    {
        if (m_failRedo)
            throw std::runtime_error("redo failed");
        RecordingCommand::redo();
    }

private:
    bool m_failUndo;
    bool m_failRedo;
};

class EventBoundaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ServiceRegistry::instance()->reset();
        ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
    }
    void TearDown() override { ServiceRegistry::instance()->reset(); }

    TempAppDir app;
    Journal journal; // before the managers, whose commands write into it as they go
    ICommandManager commands;
};

} // namespace

TEST_F(EventBoundaryTest, WorkThatReturnsIsLeftAlone)
{
    int value = 1;
    PendingCommand<SetValueCommand> pending;
    pending = std::make_unique<SetValueCommand>(value, 2);
    int steps = 0;
    EventBoundary::Recovery recovery([&] { ++steps; });

    EXPECT_TRUE(EventBoundary::run("test", [&] { commands.push(new RecordingCommand(journal, 1)); }));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(pending);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(commands.undoCount(), 1);
}

// What must never happen: the exception reaching Qt, the edit staying half made, or the undo
// list keeping a step of the failed entry.
TEST_F(EventBoundaryTest, FailedEntryIsLoggedAndTakesBackEverythingItStarted)
{
    commands.push(new RecordingCommand(journal, 1));
    int value = 1;
    PendingCommand<SetValueCommand> drag; // a tool's member, from an earlier press
    drag = std::make_unique<SetValueCommand>(value, 2);
    std::vector<std::string> steps;
    EventBoundary::Recovery first([&] { steps.push_back("first"); });
    EventBoundary::Recovery failing([&] {
        steps.push_back("failing");
        throw std::logic_error("step failed");
    });
    EventBoundary::Recovery last([&] {
        steps.push_back("last");
        EXPECT_EQ(value, 1) << "edits under way are taken back before the services recover";
    });
    int changes = 0;
    commands.changed.connect([&] { ++changes; });

    testing::internal::CaptureStderr();
    const bool ok = EventBoundary::run("plan mouse move", [&] {
        value = 3;
        commands.push(new RecordingCommand(journal, 2));
        commands.push(new RecordingCommand(journal, 3));
        throw std::runtime_error("texture decoding failed");
    });
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(ok);
    EXPECT_NE(log.find("plan mouse move: texture decoding failed"), std::string::npos) << log;
    EXPECT_NE(log.find("step failed"), std::string::npos) << log;
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(drag);
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "failing", "last"}));
    EXPECT_EQ(journal, (Journal{"u3", "d3", "u2", "d2"}));
    EXPECT_EQ(commands.undoCount(), 1);
    EXPECT_EQ(changes, 3); // two pushes and the one taking back
    EXPECT_EQ(readFileBytes(app.path("/appState/log.txt")).count("plan mouse move"), 1);
}

TEST_F(EventBoundaryTest, AnythingThrownIsStopped)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(EventBoundary::run("timer", [] { throw 42; }));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("timer: unknown exception"), std::string::npos);
}

TEST_F(EventBoundaryTest, NestedEntryTakesBackOnlyWhatItPushed)
{
    testing::internal::CaptureStderr();
    bool innerOk = true;
    EXPECT_TRUE(EventBoundary::run("outer", [&] {
        commands.push(new RecordingCommand(journal, 1));
        innerOk = EventBoundary::run("inner", [&] {
            commands.push(new RecordingCommand(journal, 2));
            throw std::runtime_error("inner");
        });
    }));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(innerOk);
    EXPECT_EQ(commands.undoCount(), 1);
    EXPECT_EQ(journal, (Journal{"u2", "d2"}));
}

TEST_F(EventBoundaryTest, GoneRecoveryStepDoesNotRun)
{
    int steps = 0;
    {
        EventBoundary::Recovery recovery([&] { ++steps; });
    }
    testing::internal::CaptureStderr();
    EventBoundary::run("test", [] { throw std::runtime_error("x"); });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(steps, 0);
}

// A holder on the stack takes its edit back as the exception unwinds it, before any
// boundary is reached; one that was released or reset does not.
TEST_F(EventBoundaryTest, PendingCommandOnTheStackTakesBackItsEditWhenUnwound)
{
    int value = 1;
    int kept = 1;
    EXPECT_THROW(
        {
            PendingCommand<SetValueCommand> nudge;
            nudge = std::make_unique<SetValueCommand>(value, 2);
            PendingCommand<SetValueCommand> recorded;
            recorded = std::make_unique<SetValueCommand>(kept, 2);
            commands.push(recorded.release());
            throw std::runtime_error("cut short");
        },
        std::runtime_error);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(kept, 2);

    {
        PendingCommand<SetValueCommand> dropped;
        dropped = std::make_unique<SetValueCommand>(value, 5);
    }
    EXPECT_EQ(value, 5) << "a holder that ends normally drops its command without undoing it";
}

// A command whose undo or redo throws stays where it was: deleting it could end the entity it
// holds, and the step is still there to be tried again.
TEST_F(EventBoundaryTest, CommandThatFailsToUndoOrRedoStaysInItsList)
{
    auto* failsUndo = new FailingCommand(journal, 1, true, false);
    commands.push(failsUndo);
    EXPECT_THROW(commands.undo(), std::runtime_error);
    EXPECT_EQ(commands.lastUndoCommand(), failsUndo);

    ICommandManager other;
    other.push(new FailingCommand(journal, 2, false, true));
    other.undo();
    EXPECT_THROW(other.redo(), std::runtime_error);
    EXPECT_EQ(other.undoCount(), 0);
    EXPECT_THROW(other.redo(), std::runtime_error) << "still the next step to redo";
    EXPECT_EQ(journal, (Journal{"u2"}));
}

TEST_F(EventBoundaryTest, MultipleCommandIsUndoneAndRedoneWholeOrNotAtAll)
{
    struct Case {
        bool failUndo;
        Journal expected; // children run first to last; those that ran are taken back
    };
    for (const Case& c : {Case{true, {"u1", "r1"}}, Case{false, {"r1", "u1"}}}) {
        journal.clear();
        MultipleCommand group;
        group.add(new RecordingCommand(journal, 1));
        group.add(new FailingCommand(journal, 2, c.failUndo, !c.failUndo));
        group.add(new RecordingCommand(journal, 3));
        EXPECT_THROW(c.failUndo ? group.undo() : group.redo(), std::runtime_error);
        EXPECT_EQ(journal, c.expected);
    }
}

namespace {

// A gate that admits a design while its value stays within a bound, as the document's
// weight admits one its file can hold.
class BoundGate {
public:
    BoundGate(const int& value, int bound)
    {
        ChangeGate::set([&value, bound, this] {
            ++asked;
            return value <= bound;
        });
    }
    ~BoundGate() { ChangeGate::set({}); }
    BoundGate(const BoundGate&) = delete;
    BoundGate& operator=(const BoundGate&) = delete;

    int asked = 0;
};

} // namespace

// What must never happen: a change the gate refuses staying in the design, or leaving a step
// in the undo list, or an entry that changed nothing paying for the gate.
TEST_F(EventBoundaryTest, AChangeTheGateRefusesIsTakenBackWhereItWasMade)
{
    int value = 1;
    BoundGate gate(value, 3);
    commands.push(new SetValueCommand(value, 2));
    const int asked = gate.asked;
    EXPECT_TRUE(EventBoundary::run("hover", [] {}));
    EXPECT_EQ(gate.asked, asked) << "an entry that changed nothing asks nothing";

    int steps = 0;
    EventBoundary::Recovery recovery([&] { ++steps; });
    testing::internal::CaptureStderr();
    const bool kept = EventBoundary::run("pillar tool click", [&] {
        commands.push(new SetValueCommand(value, 3));
        commands.push(new SetValueCommand(value, 4));
    });
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(kept);
    EXPECT_NE(log.find("pillar tool click: refused"), std::string::npos) << log;
    EXPECT_EQ(value, 2);
    EXPECT_EQ(commands.undoCount(), 1);
    EXPECT_EQ(steps, 1) << "the tool ends as after a failure";

    EXPECT_TRUE(EventBoundary::run("pillar tool click", [&] { commands.push(new SetValueCommand(value, 3)); }));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(commands.undoCount(), 2);
}

// Undo and redo take the design to states that were admitted once; one made past the bound
// behind the editor's back is still kept from coming back.
TEST_F(EventBoundaryTest, AnUndoOrRedoTheGateRefusesLeavesTheCommandWhereItWas)
{
    int value = 5;
    int outside = 0;
    commands.push(new SetValueCommand(value, 2)); // a removal: 5 down to 2
    commands.push(new SetValueCommand(outside, 1));
    commands.undo();
    BoundGate gate(value, 3);
    int changes = 0;
    commands.changed.connect([&] { ++changes; });

    commands.undo(); // would bring back 5
    EXPECT_EQ(value, 2);
    EXPECT_EQ(commands.undoCount(), 1);
    EXPECT_EQ(changes, 1);
    commands.redo(); // the other command, which the bound does not see
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(commands.undoCount(), 2);
}

// What a write that continues a step keeps to be taken back alone goes as the outermost entry
// from the event loop ends, not when its step leaves the history: a burst of keystrokes would
// keep every text typed so far, and a slider's drag a value for each move.
TEST_F(EventBoundaryTest, WhatAWriteKeptToBeTakenBackGoesAsTheOutermostEntryEnds)
{
    commands.push(new RecordingCommand(journal, 1));
    EXPECT_TRUE(EventBoundary::run("outer", [&] {
        EventBoundary::run("inner", [&] { commands.continueLast(std::make_unique<RecordingCommand>(journal, 2)); });
        EXPECT_EQ(journal, Journal{}) << "the outer entry may still take it back";
    }));
    EXPECT_EQ(journal, Journal{"d2"});
    EXPECT_EQ(commands.undoCount(), 1);
}

// A write that continues a step (a panel's next keystroke in a burst) pushes nothing, yet the
// gate weighs it as it weighs a push: refused, the write is taken back and the step keeps what
// it held before the entry, so that undo still takes the step back whole.
TEST_F(EventBoundaryTest, AWriteThatContinuesAStepIsGatedAndTakenBackAlone)
{
    int value = 1;
    const auto set = [&value](int to) { return new SetValueCommand(value, to); };
    const auto write = [&](int to) { commands.continueLast(std::unique_ptr<ICommand>(set(to))); };
    struct Case {
        const char* what;
        std::function<void()> work;
        int kept;
        int undoCount;
    };
    // The step 1 -> 2 is pushed and admitted before each entry; the gate admits up to 3.
    const std::vector<Case> cases = {
        {"a write past the bound", [&] { write(4); }, 2, 1},
        {"writes within, then past the bound", [&] { write(3); write(5); }, 2, 1},
        {"a step pushed and continued in the entry", [&] { commands.push(set(3)); write(4); }, 2, 1},
        {"a write, a push and its write, newest first", [&] { write(3); commands.push(set(0)); write(4); }, 2, 1},
        {"a nested entry's write, admitted there, past the bound with the outer one's",
         [&] {
             EventBoundary::run("inner", [&] { write(3); });
             write(6);
         },
         2, 1},
    };
    BoundGate gate(value, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        commands.clear();
        value = 1;
        commands.push(set(2));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(EventBoundary::run("panel write", c.work));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(value, c.kept);
        EXPECT_EQ(commands.undoCount(), c.undoCount);
        commands.undo();
        EXPECT_EQ(value, 1) << "undo takes the step back whole";
    }

    // Admitted, a write belongs to its step: a later entry's refusal takes back only its own.
    commands.clear();
    value = 1;
    commands.push(set(2));
    EXPECT_TRUE(EventBoundary::run("panel write", [&] { write(3); }));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(EventBoundary::run("panel write", [&] { write(4); }));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(value, 3);
    // An entry that fails takes its write back as a refused one.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(EventBoundary::run("panel write", [&] {
        write(0);
        throw std::runtime_error("the row failed");
    }));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(value, 3);
    commands.undo();
    EXPECT_EQ(value, 1);
}
