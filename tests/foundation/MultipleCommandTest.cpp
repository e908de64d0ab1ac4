#include "RecordingCommand.h"
#include "foundation/MultipleCommand.h"

#include <gtest/gtest.h>

using Journal = std::vector<std::string>;

TEST(MultipleCommand, UndoRedoAndDeletionAllRunChildrenInAddedOrder)
{
    Journal journal;
    {
        MultipleCommand command;
        for (int id = 1; id <= 3; ++id)
            command.add(new RecordingCommand(journal, id));
        command.undo();
        command.redo();
        EXPECT_TRUE(command.canUndo());
    }
    EXPECT_EQ(journal, (Journal{"u1", "u2", "u3", "r1", "r2", "r3", "d1", "d2", "d3"}));
}
