#include "RecordingCommand.h"
#include "foundation/CommandManager.h"
#include "foundation/MultipleCommand.h"

#include <gtest/gtest.h>

#include <memory>

using Journal = std::vector<std::string>;

namespace {

struct CommandManagerTest : ::testing::Test
{
    CommandManagerTest() { manager.changed.connect([this] { ++changes; }); }

    void push(int id, bool undoable = true) { manager.push(new RecordingCommand(journal, id, undoable)); }

    Journal journal;
    ICommandManager manager;
    int changes = 0;
};

} // namespace

TEST_F(CommandManagerTest, PushKeepsCommandWithoutRunningIt)
{
    push(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(manager.undoCount(), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(CommandManagerTest, UndoAndRedoWalkTheListsNewestFirst)
{
    push(1);
    push(2);
    manager.undo();
    manager.undo();
    manager.redo();
    EXPECT_EQ(journal, (Journal{"u2", "u1", "r1"}));
    EXPECT_EQ(manager.undoCount(), 1);
    manager.undo();
    manager.redo();
    manager.redo();
    EXPECT_EQ(journal, (Journal{"u2", "u1", "r1", "u1", "r1", "r2"}));
    EXPECT_EQ(manager.undoCount(), 2);
}

TEST_F(CommandManagerTest, PushAfterUndoDeletesRedoListFirstToLast)
{
    push(1);
    push(2);
    push(3);
    manager.undo();
    manager.undo();
    changes = 0;
    journal.clear();
    push(4);
    EXPECT_EQ(journal, (Journal{"d3", "d2"}));
    EXPECT_EQ(changes, 1);
    manager.redo();
    EXPECT_EQ(journal, (Journal{"d3", "d2"}));
    EXPECT_EQ(manager.undoCount(), 2);
}

TEST_F(CommandManagerTest, UndoAndRedoWithNothingToTakeAnnounceNothing)
{
    manager.undo();
    manager.redo();
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(CommandManagerTest, UndoDiscardsDeadCommandsAndUndoesTheFirstLiveOne)
{
    push(1);
    push(2, false);
    push(3, false);
    changes = 0;
    manager.undo();
    EXPECT_EQ(journal, (Journal{"d3", "d2", "u1"}));
    EXPECT_EQ(changes, 1) << "one step taken; dropping dead commands changes no design";
    EXPECT_EQ(manager.undoCount(), 0);
    manager.redo();
    EXPECT_EQ(journal.back(), "r1");
}

TEST_F(CommandManagerTest, UndoDiscardingEveryCommandLeavesBothListsEmpty)
{
    push(1, false);
    changes = 0;
    manager.undo();
    EXPECT_EQ(journal, (Journal{"d1"}));
    EXPECT_EQ(changes, 0);
    manager.redo();
    EXPECT_EQ(journal, (Journal{"d1"}));
    EXPECT_EQ(changes, 0);
}

TEST_F(CommandManagerTest, ClearDeletesRedoThenUndoOldestFirstSilently)
{
    push(1);
    push(2);
    push(3);
    push(4);
    manager.undo();
    manager.undo();
    journal.clear();
    changes = 0;
    manager.clear();
    EXPECT_EQ(journal, (Journal{"d4", "d3", "d1", "d2"}));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(manager.undoCount(), 0);
    manager.redo();
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(CommandManagerTest, KeepsManyThousandsOfCommands)
{
    Journal quiet;
    for (int id = 0; id < 20000; ++id)
        manager.push(new RecordingCommand(quiet, id));
    EXPECT_EQ(manager.undoCount(), 20000);
    manager.clear();
}

TEST_F(CommandManagerTest, GroupOfDeadCommandsIsStillUndoneAsOneStep)
{
    auto* group = new MultipleCommand;
    group->add(new RecordingCommand(journal, 1, false));
    group->add(new RecordingCommand(journal, 2, false));
    manager.push(group);
    manager.undo();
    EXPECT_EQ(journal, (Journal{"u1", "u2"}));
    EXPECT_EQ(manager.undoCount(), 0);
    manager.redo();
    EXPECT_EQ(journal, (Journal{"u1", "u2", "r1", "r2"}));
}

// A write that continues the newest step is one more change of the design, undone with the
// step: the undo and redo lists take the step whole, and what puts the write back is run only
// by a rollback, newest first among the commands pushed, and never once its step has gone.
TEST_F(CommandManagerTest, AWriteThatContinuesAStepStaysPartOfIt)
{
    const auto write = [this](int id) { manager.continueLast(std::make_unique<RecordingCommand>(journal, id)); };
    push(1);
    push(2);
    manager.undo();
    changes = 0;
    journal.clear();
    write(11);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(journal, (Journal{"d2"})) << "the step that could have been redone is dropped";
    EXPECT_EQ(manager.undoCount(), 1);

    const ICommandManager::Mark mark = manager.mark();
    write(12);
    push(3);
    write(13);
    journal.clear();
    manager.rollBackTo(mark);
    EXPECT_EQ(journal, (Journal{"u13", "d13", "u3", "d3", "u12", "d12"}));
    EXPECT_EQ(manager.undoCount(), 1);

    write(14);
    const ICommandManager::Mark beforeUndo = manager.mark();
    journal.clear();
    manager.undo();
    EXPECT_EQ(journal, (Journal{"u1", "d14", "d11"})) << "the step is undone whole; its writes' ways back go";
    manager.redo();
    manager.rollBackTo(beforeUndo);
    EXPECT_EQ(journal, (Journal{"u1", "d14", "d11", "r1"}));
    EXPECT_EQ(manager.undoCount(), 1);

    write(15);
    manager.settle();
    journal.clear();
    manager.rollBackTo(beforeUndo);
    EXPECT_EQ(journal, Journal{}) << "a settled write is no longer taken back alone";
}

// The clean point: the design as it was saved. Steps: p push, d push a command that can no
// longer be undone, m mark clean, u undo, r redo, w a write that continues the newest step,
// b roll back to one command, c clear. After each step the design is clean (C) or modified (M).
TEST_F(CommandManagerTest, TheDesignIsCleanExactlyWhenTheHistoryIsBackAtTheSavedPoint)
{
    struct Case {
        const char* what;
        std::string steps;
        std::string clean;
    };
    const Case cases[] = {
        {"an empty history is clean", "ppuu", "MMMC"},
        {"undo and redo pass the saved point", "ppmpuuurr", "MMCMCMMMC"},
        {"a push after undoing past the save drops the way back", "pmupuurr", "MCMMMMMM"},
        {"a push at the saved point keeps it", "pmpu", "MCMC"},
        {"a push after undoing onto the saved point keeps it", "pmpupu", "MCMCMC"},
        {"a dead command on top of the saved point leaves it", "pdmuur", "MMCMMC"},
        {"a dead command above the saved point cuts the way back", "pmdu", "MCMM"},
        {"a dead command met on the way down takes the saved point with it", "pdmpuur", "MMCMCMC"},
        {"a rollback to the saved point", "pmpb", "MCMC"},
        {"a rollback past the saved point", "ppmb", "MMCM"},
        {"clear starts clean", "pmuc", "MCMC"},
        {"a write that continues the step at the saved point leaves it for good", "pmwur", "MCMMM"},
        {"a write beneath the saved point drops the way back to it", "ppmuwr", "MMCMMM"},
        {"a write above the saved point keeps it", "pmpwu", "MCMMC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.clear();
        std::string seen;
        for (char step : c.steps) {
            switch (step) {
            case 'p': push(1); break;
            case 'd': push(2, false); break;
            case 'm': manager.markClean(); break;
            case 'u': manager.undo(); break;
            case 'r': manager.redo(); break;
            case 'w': manager.continueLast(std::make_unique<RecordingCommand>(journal, 3)); break;
            case 'b': manager.rollBackTo({1, manager.mark().writes}); break;
            case 'c': manager.clear(); break;
            }
            seen += manager.isClean() ? 'C' : 'M';
        }
        EXPECT_EQ(seen, c.clean) << c.steps;
    }
}
