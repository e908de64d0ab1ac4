/*
 * Drives the recorder with a clock the tests set by hand and checks how writes to an entity's
 * fields are grouped into undo steps. A test moves `now`, announces a write, then changes the
 * field. The outcome is read from the manager's undo count and from the values that undo and redo
 * bring back. Pauses, other entities, other fields, foreign commands, an undo and an explicit
 * finish are tried as reasons to end a step.
 */
#include "RecordingCommand.h"
#include "ReflectionSamples.h"

#include "foundation/CommandManager.h"
#include "foundation/PropertyEditRecorder.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

struct PropertyEditRecorderTest : ::testing::Test
{
    // A panel's write: recorded first, then made.
    void write(SampleEntity& entity, std::chrono::milliseconds at, int count)
    {
        now = std::chrono::steady_clock::time_point(at);
        recorder.recordWrite(&entity, "count");
        entity.count = count;
    }

    std::chrono::steady_clock::time_point now;
    std::vector<std::string> journal; // outlives the commands that write into it
    ICommandManager manager;
    // Declared after `now` and `manager` because it uses both. The lambda reads `now` through
    // `this` at each call, so assigning to it moves the recorder's clock.
    PropertyEditRecorder recorder{&manager, [this] { return now; }};
};

TEST_F(PropertyEditRecorderTest, BurstsOfWritesToOneFieldOfOneEntity)
{
    struct Case
    {
        std::vector<std::chrono::milliseconds> times;
        int steps;
    };
    // A gap counts from the previous write, not from the first one. The last row has gaps of 2001,
    // 499 and 2100 ms, so its writes fall into the steps 1, 2+3 and 4.
    const Case cases[] = {
        {{0ms, 1500ms, 3000ms}, 1}, // every gap within 2 s, though the burst lasts longer
        {{0ms, 2000ms}, 1},         // exactly 2 s still continues
        {{0ms, 2500ms}, 2},
        {{0ms, 2001ms, 2500ms, 4600ms}, 3},
    };
    for (const Case& c : cases) {
        SampleEntity entity;
        // The rows share one manager, so the steps of the row before must go before the counts are
        // compared.
        manager.clear();
        int value = 0;
        for (auto at : c.times)
            write(entity, at, ++value);
        EXPECT_EQ(manager.undoCount(), c.steps) << c.times.size() << " writes";
    }
}

TEST_F(PropertyEditRecorderTest, UndoOfOneBurstRestoresTheValueBeforeIt)
{
    SampleEntity entity;
    entity.count = 10;
    write(entity, 0ms, 11);
    write(entity, 1500ms, 12);
    write(entity, 3000ms, 13);
    manager.undo();
    EXPECT_EQ(entity.count, 10);
    // 13 is assigned after the last call to the recorder, so redo can return it only if the
    // command reads the field when it is undone.
    manager.redo();
    EXPECT_EQ(entity.count, 13);
}

TEST_F(PropertyEditRecorderTest, SameFieldOfAnotherEntityIsItsOwnStep)
{
    SampleEntity first;
    SampleEntity second;
    write(first, 0ms, 5);
    // Only 1000 ms later, so it is the other entity, not the pause, that splits the steps.
    write(second, 1000ms, 6);
    ASSERT_EQ(manager.undoCount(), 2);
    manager.undo();
    EXPECT_EQ(second.count, 0);
    EXPECT_EQ(first.count, 5);
    manager.undo();
    EXPECT_EQ(first.count, 0);
}

TEST_F(PropertyEditRecorderTest, AnotherFieldOfTheSameEntityIsItsOwnStep)
{
    SampleEntity entity;
    now = {};
    recorder.recordWrite(&entity, "count");
    now += 500ms;
    recorder.recordWrite(&entity, "ratio");
    EXPECT_EQ(manager.undoCount(), 2);
}

TEST_F(PropertyEditRecorderTest, WriteAfterUndoStartsANewStepAndDropsRedo)
{
    SampleEntity entity;
    write(entity, 0ms, 1);
    manager.undo();
    EXPECT_EQ(entity.count, 0);
    // Well within 2 s of the first write, yet the undone step must not be continued: the new step
    // replaces it and the count is 1.
    write(entity, 500ms, 2);
    EXPECT_EQ(manager.undoCount(), 1);
    manager.redo(); // nothing left to redo: the new value stays
    EXPECT_EQ(entity.count, 2);
    manager.undo();
    EXPECT_EQ(entity.count, 0);
}

TEST_F(PropertyEditRecorderTest, WriteAfterAnotherCommandStartsANewStep)
{
    SampleEntity entity;
    write(entity, 0ms, 1);
    manager.push(new RecordingCommand(journal, 1));
    write(entity, 500ms, 2);
    ASSERT_EQ(manager.undoCount(), 3);
    manager.undo();
    EXPECT_EQ(entity.count, 1);
}

// The keystrokes of one text being typed: one step however slow, until the edit is finished
// or the step is no longer the next undo.
TEST_F(PropertyEditRecorderTest, ContinuedWritesJoinTheirStepWhateverThePauseUntilItIsFinished)
{
    SampleEntity entity;
    const auto type = [&](std::chrono::seconds at, int count) {
        now = std::chrono::steady_clock::time_point(at);
        recorder.recordContinuedWrite(&entity, "count");
        entity.count = count;
    };
    type(0s, 1);
    type(10s, 2);
    type(60s, 3);
    EXPECT_EQ(manager.undoCount(), 1);
    recorder.finishStep();
    // One second after the last write: only finishStep() explains the new step.
    type(61s, 4);
    EXPECT_EQ(manager.undoCount(), 2);
    manager.undo();
    // The undo took back the write at 61 s and left 3 in the field. This write opens a second
    // step, which is why the undo below returns to 3.
    type(62s, 5);
    EXPECT_EQ(manager.undoCount(), 2);
    manager.undo();
    EXPECT_EQ(entity.count, 3);
}

TEST_F(PropertyEditRecorderTest, PanelsRecordIntoTheRegisteredCommandManager)
{
    ServiceRegistry::instance()->registerService(&manager, ICommandManager::serviceId);
    SampleEntity entity;
    PropertyEditRecorder::record(&entity, "label");
    entity.label = "new";
    // Reset before the assertions, which may leave the test early, so that the registry does not
    // keep a pointer to a member of this fixture.
    ServiceRegistry::instance()->reset();
    ASSERT_EQ(manager.undoCount(), 1);
    manager.undo();
    EXPECT_EQ(entity.label, QString());
}

} // namespace
