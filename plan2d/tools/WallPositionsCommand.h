#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/WeakRef.h"
#include "foundation/geometry/Vector2.h"

#include <vector>

class HomeWall;

// Keeps the ends of several walls so that an edit that moved them, joined walls included,
// can be taken back exactly. Made before the edit; keepChanged then drops the walls the
// edit left alone. Undo and redo set the kept ends without letting joined walls follow:
// every wall the edit moved is in the list already.
class WallPositionsCommand : public SwapCommand
{
public:
    explicit WallPositionsCommand(const std::vector<HomeWall*>& walls);

    void keepChanged();
    bool isEmpty() const { return m_walls.empty(); }

private:
    void exchange() override;

    struct Kept
    {
        WeakRef<HomeWall> wall;
        Vector2 position1;
        Vector2 position2;
    };
    std::vector<Kept> m_walls;
};
