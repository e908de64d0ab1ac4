/*
 * Shows or hides a drawn wall for redo and undo, then reports the step to a process-wide hook.
 * Walls are held weakly, so a step on a wall already gone does nothing and calls no hook.
 */
#include "foundation/CreateWallCommand.h"

#include "foundation/HomeEntityBase.h"

namespace {
CreateWallCommand::DrawingHook& drawingHook()
{
    static CreateWallCommand::DrawingHook hook;
    return hook;
}
}

void CreateWallCommand::setDrawingHook(DrawingHook hook)
{
    drawingHook() = std::move(hook);
}

CreateWallCommand::CreateWallCommand(HomeEntityBase* wall)
{
    m_wall.assign(wall);
}

CreateWallCommand::~CreateWallCommand()
{
    // Only a wall left undone is destroyed here; one still standing in the design outlives the
    // command.
    if (HomeEntityBase* wall = m_wall.get(); wall && m_removed)
        wall->destroy();
}

void CreateWallCommand::setStartJoint(HomeEntityBase* wall, int component)
{
    m_startJointWall.assign(wall);
    m_startJointComponent = component;
}

void CreateWallCommand::undo()
{
    setWallAlive(false);
}

void CreateWallCommand::redo()
{
    setWallAlive(true);
}

void CreateWallCommand::setWallAlive(bool alive)
{
    HomeEntityBase* wall = m_wall.get();
    if (!wall)
        return;
    wall->setAlive(alive);
    m_removed = !alive;
    // Copied first: the hook may install another one (the tool deactivating itself).
    if (DrawingHook hook = drawingHook())
        hook(this, !alive);
}
