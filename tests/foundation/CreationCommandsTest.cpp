#include "CommandSamples.h"

#include "foundation/CommandManager.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/CreateWallCommand.h"

#include <gtest/gtest.h>

namespace {

struct CreationCommandsTest : ::testing::Test
{
    ~CreationCommandsTest() override
    {
        CreateWallCommand::setDrawingHook({});
        manager.clear();
        for (WeakRef<PlacedBox>& entity : entities) {
            if (entity.get())
                entity->destroy();
        }
        EXPECT_EQ(HomeEntityBase::liveCount(), 0);
    }

    PlacedBox* makeEntity()
    {
        auto* entity = new PlacedBox;
        entities.emplace_back(entity);
        entity->aliveChanged.connect([this](bool alive) { aliveChanges.push_back(alive); });
        return entity;
    }

    ICommandManager manager;
    std::vector<WeakRef<PlacedBox>> entities;
    std::vector<bool> aliveChanges;
};

TEST_F(CreationCommandsTest, UndoHidesANewEntityAndRedoShowsIt)
{
    PlacedBox* entity = makeEntity();
    manager.push(new CreateEntityCommand(entity, false));
    manager.undo();
    EXPECT_FALSE(entity->isAlive());
    manager.redo();
    EXPECT_TRUE(entity->isAlive());
    EXPECT_EQ(aliveChanges, (std::vector<bool>{false, true}));
}

TEST_F(CreationCommandsTest, UndoBringsBackADeletedEntity)
{
    PlacedBox* entity = makeEntity();
    entity->setAlive(false);
    manager.push(new CreateEntityCommand(entity, true));
    manager.undo();
    EXPECT_TRUE(entity->isAlive());
    manager.redo();
    EXPECT_FALSE(entity->isAlive());
}

TEST_F(CreationCommandsTest, ClearEndsOnlyTheEntitiesCommandsHaveTakenAway)
{
    PlacedBox* deleted = makeEntity();
    PlacedBox* added = makeEntity();
    deleted->setAlive(false);
    manager.push(new CreateEntityCommand(deleted, true));
    manager.push(new CreateEntityCommand(added, false));
    manager.clear();
    EXPECT_EQ(entities[0].get(), nullptr);
    EXPECT_EQ(entities[1].get(), added);
    EXPECT_TRUE(added->isAlive());
}

TEST_F(CreationCommandsTest, PushAfterUndoEndsTheEntityOfTheDroppedCreation)
{
    PlacedBox* first = makeEntity();
    manager.push(new CreateEntityCommand(first, false));
    manager.undo();
    manager.push(new CreateEntityCommand(makeEntity(), false));
    EXPECT_EQ(entities[0].get(), nullptr);
}

TEST_F(CreationCommandsTest, UndoDiscardsCreationsOfDestroyedEntities)
{
    PlacedBox* kept = makeEntity();
    manager.push(new CreateEntityCommand(kept, false));
    manager.push(new CreateEntityCommand(makeEntity(), false));
    manager.push(new CreateEntityCommand(makeEntity(), false));
    entities[1]->destroy();
    entities[2]->destroy();
    int changes = 0;
    manager.changed.connect([&] { ++changes; });

    manager.undo();
    EXPECT_FALSE(kept->isAlive());
    EXPECT_EQ(manager.undoCount(), 0);
    EXPECT_EQ(changes, 1);
}

struct HookCall
{
    CreateWallCommand* command;
    bool undone;
    bool aliveWhenCalled;
};

TEST_F(CreationCommandsTest, WallUndoAndRedoToggleAliveAndTellTheDrawingHook)
{
    PlacedBox* wall = makeEntity();
    PlacedBox* joined = makeEntity();
    std::vector<HookCall> calls;
    CreateWallCommand::setDrawingHook([&](CreateWallCommand* command, bool undone) {
        calls.push_back({command, undone, command->wall()->isAlive()});
    });
    auto* command = new CreateWallCommand(wall);
    command->setStartJoint(joined, 1);
    command->setStartPoint(Vector2(2, 3));
    manager.push(command);

    manager.undo();
    EXPECT_FALSE(wall->isAlive());
    manager.redo();
    EXPECT_TRUE(wall->isAlive());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].command, command);
    EXPECT_TRUE(calls[0].undone);
    EXPECT_FALSE(calls[0].aliveWhenCalled);
    EXPECT_FALSE(calls[1].undone);
    EXPECT_TRUE(calls[1].aliveWhenCalled);
    EXPECT_EQ(command->startJointWall(), joined);
    EXPECT_EQ(command->startJointComponent(), 1);
    EXPECT_EQ(command->startPoint(), Vector2(2, 3));
}

TEST_F(CreationCommandsTest, DroppedUndoneWallIsEndedAndKeptWallIsNot)
{
    PlacedBox* undone = makeEntity();
    PlacedBox* kept = makeEntity();
    manager.push(new CreateWallCommand(kept));
    manager.push(new CreateWallCommand(undone));
    manager.undo(); // no drawing hook installed
    EXPECT_FALSE(undone->isAlive());
    manager.clear();
    EXPECT_EQ(entities[0].get(), nullptr);
    EXPECT_EQ(entities[1].get(), kept);
}

TEST_F(CreationCommandsTest, WallCommandOfADestroyedWallDoesNothing)
{
    PlacedBox* wall = makeEntity();
    int hookCalls = 0;
    CreateWallCommand::setDrawingHook([&](CreateWallCommand*, bool) { ++hookCalls; });
    manager.push(new CreateWallCommand(wall));
    wall->destroy();
    manager.undo();
    manager.redo();
    EXPECT_EQ(hookCalls, 0);
}

} // namespace
