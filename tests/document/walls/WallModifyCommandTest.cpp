/*
 * Moves a wall that has a neighbour on each end and checks that undo and redo carry the neighbours
 * along. A command is made before the move, because it has to note the old ends, and the test then
 * moves the wall and its partners itself. WholeWall covers both ends, SecondEnd just the one.
 */
#include "document/WallTestSupport.h"

#include "document/walls/WallModifyCommand.h"

namespace {

// M (0,0)-(4,0) between L (0,0)-(0,3) and R (4,0)-(4,3).
struct Bay {
    WallSet walls;
    HomeWall* m = walls.add({0, 0}, {4, 0});
    HomeWall* l = walls.add({0, 0}, {0, 3});
    HomeWall* r = walls.add({4, 0}, {4, 3});

    Bay()
    {
        HomeWall::linkWalls(m, 0, l, 0);
        HomeWall::linkWalls(m, 1, r, 0);
    }
};

TEST(WallModifyCommand, WholeWallUndoAndRedoLetTheJoinedWallsFollow)
{
    FixedLengthSetting setting(false);
    Bay bay;
    WallModifyCommand command(bay.m, WallModifyCommand::WholeWall);
    bay.m->setPosition1({0, 1}, true);
    bay.m->setPosition2({4, 1});
    bay.m->updateLinkedWalls();
    expectNear(bay.l->position1(), {0, 1});

    command.undo();
    expectNear(bay.m->position1(), {0, 0});
    expectNear(bay.m->position2(), {4, 0});
    expectNear(bay.l->position1(), {0, 0});
    expectNear(bay.r->position1(), {4, 0});
    expectNear(bay.r->position2(), {4, 3});

    // The command was never handed the new ends, so undo must have noted them before putting the
    // old ones back.
    command.redo();
    expectNear(bay.m->position2(), {4, 1});
    expectNear(bay.r->position1(), {4, 1});
    command.undo();
    expectNear(bay.r->position1(), {4, 0});
}

TEST(WallModifyCommand, SecondEndUndoMovesOnlyThatCorner)
{
    Bay bay;
    WallModifyCommand command(bay.m, WallModifyCommand::SecondEnd);
    bay.m->setPosition2({5, 0});
    WallVisitSet visited{bay.m};
    bay.m->updateLinkedWallsAt(1, visited, false);
    expectNear(bay.r->position2(), {5, 3});

    command.undo();
    expectNear(bay.m->position2(), {4, 0});
    expectNear(bay.r->position1(), {4, 0});
    // L hangs on the first end, which SecondEnd leaves alone, so only R is carried back from x = 5
    // to 4.
    expectNear(bay.l->position2(), {0, 3});
}

} // namespace
