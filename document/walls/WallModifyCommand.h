#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/WeakRef.h"
#include "foundation/geometry/Vector2.h"

class HomeWall;

// Records a change of a wall's ends: kind 0 its first end, 1 its second end, 2 the whole
// wall. Made before the edit, so it captures the ends as they were; each undo or redo puts
// the kept ends back and lets the joined walls follow. The wall is held weakly: once it is
// destroyed, undo and redo do nothing.
class WallModifyCommand : public SwapCommand
{
public:
    enum Kind { FirstEnd = 0, SecondEnd = 1, WholeWall = 2 };

    WallModifyCommand(HomeWall* wall, int kind);

private:
    void exchange() override;

    Vector2 m_position1;
    Vector2 m_position2;
    WeakRef<HomeWall> m_wall;
    int m_kind;
};
