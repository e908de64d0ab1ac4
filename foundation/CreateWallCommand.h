#pragma once

#include "foundation/Command.h"
#include "foundation/geometry/Vector2.h"
#include "foundation/WeakRef.h"

#include <functional>

class HomeEntityBase;

// Records one drawn wall segment. Undo hides the wall and redo shows it again; the wall
// drawing tool, while active, is told of both so that it can carry on its chain of walls
// from the restored state.
class CreateWallCommand : public ICommand
{
public:
    // Called with the command and whether it was undone (true) or redone (false).
    using DrawingHook = std::function<void(CreateWallCommand*, bool undone)>;
    // The one hook of the process; an empty function removes it.
    static void setDrawingHook(DrawingHook hook);

    explicit CreateWallCommand(HomeEntityBase* wall);
    ~CreateWallCommand() override;

    void undo() override;
    void redo() override;

    HomeEntityBase* wall() const { return m_wall.get(); }
    // The wall whose joint the segment started from, null when it started free.
    HomeEntityBase* startJointWall() const { return m_startJointWall.get(); }
    int startJointComponent() const { return m_startJointComponent; }
    const Vector2& startPoint() const { return m_startPoint; }
    void setStartJoint(HomeEntityBase* wall, int component);
    void setStartPoint(const Vector2& point) { m_startPoint = point; }

private:
    void setWallAlive(bool alive);

    WeakRef<HomeEntityBase> m_wall;
    WeakRef<HomeEntityBase> m_startJointWall;
    int m_startJointComponent = 0;
    Vector2 m_startPoint;
    bool m_removed = false;
};
