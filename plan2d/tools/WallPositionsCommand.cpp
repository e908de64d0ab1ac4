/*
 * Records wall ends before an edit and swaps them with the current ones on each exchange, so one
 * routine serves both undo and redo.
 */
#include "plan2d/tools/WallPositionsCommand.h"

#include "document/walls/HomeWall.h"

#include <algorithm>

WallPositionsCommand::WallPositionsCommand(const std::vector<HomeWall*>& walls)
{
    m_walls.reserve(walls.size());
    for (HomeWall* wall : walls)
        m_walls.push_back({wall, wall->position1(), wall->position2()});
}

void WallPositionsCommand::keepChanged()
{
    // Walls that no longer exist are dropped too. The comparison needs both ends unchanged, so a
    // wall with one moved end stays.
    m_walls.erase(std::remove_if(m_walls.begin(), m_walls.end(),
                                 [](const Kept& kept) {
                                     const HomeWall* wall = kept.wall.get();
                                     return !wall || (wall->position1() == kept.position1
                                                      && wall->position2() == kept.position2);
                                 }),
                  m_walls.end());
}

void WallPositionsCommand::exchange()
{
    for (Kept& kept : m_walls) {
        HomeWall* wall = kept.wall.get();
        if (!wall)
            continue;
        // Both ends are read before either is set, so the kept values become the exact state the
        // next exchange restores.
        const Vector2 current1 = wall->position1();
        const Vector2 current2 = wall->position2();
        wall->setPosition1(kept.position1, true);
        wall->setPosition2(kept.position2);
        kept.position1 = current1;
        kept.position2 = current2;
    }
}
