/*
 * Undoes and redoes a wall edit by swapping the kept ends with the wall's current ones, so one
 * step serves both directions.
 */
#include "document/walls/WallModifyCommand.h"

#include "document/walls/HomeWall.h"

WallModifyCommand::WallModifyCommand(HomeWall* wall, int kind)
    : m_position1(wall->position1())
    , m_position2(wall->position2())
    , m_wall(wall)
    , m_kind(kind)
{
}

void WallModifyCommand::exchange()
{
    HomeWall* wall = m_wall.get();
    if (!wall)
        return;
    // Read before the setters run, because these ends become the ones kept for the next exchange.
    const Vector2 current1 = wall->position1();
    const Vector2 current2 = wall->position2();
    wall->setPosition1(m_position1, true);
    wall->setPosition2(m_position2);
    m_position1 = current1;
    m_position2 = current2;
    if (m_kind == WholeWall) {
        wall->updateLinkedWalls();
    } else {
        WallVisitSet visited{wall};
        wall->updateLinkedWallsAt(m_kind, visited, false);
    }
}
