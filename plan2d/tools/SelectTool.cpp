/*
 * Builds the child handlers and registers each with the composite handler, which gets plain
 * pointers while the unique_ptr members keep ownership.
 */
#include "plan2d/tools/SelectTool.h"

#include "plan2d/tools/AreaEditHandler.h"
#include "plan2d/tools/MoveObjectHandler.h"
#include "plan2d/tools/MoveWallViewHandler.h"
#include "plan2d/tools/RectSelectHandler.h"
#include "plan2d/tools/ResizeObjectHandler.h"
#include "plan2d/tools/RotateObjectHandler.h"
#include "plan2d/tools/SelectMulObjectHandler.h"

SelectTool::SelectTool()
    : m_moveWall(std::make_unique<MoveWallViewHandler>()),
      m_resize(std::make_unique<ResizeObjectHandler>()),
      m_rotate(std::make_unique<RotateObjectHandler>()),
      m_areaEdit(std::make_unique<AreaEditHandler>()),
      m_rectSelect(std::make_unique<RectSelectHandler>()),
      m_clickSelect(std::make_unique<SelectMulObjectHandler>()),
      m_moveObject(std::make_unique<MoveObjectHandler>())
{
    // The index decides who sees an event first. Click select (5) must precede object move (6): it
    // returns false for a press on a selected entity, which then reaches the move handler.
    m_tool.setChild(m_moveWall.get(), MoveWallChild);
    m_tool.setChild(m_resize.get(), ResizeChild);
    m_tool.setChild(m_rotate.get(), RotateChild);
    m_tool.setChild(m_areaEdit.get(), AreaEditChild);
    m_tool.setChild(m_rectSelect.get(), RectSelectChild);
    m_tool.setChild(m_clickSelect.get(), ClickSelectChild);
    m_tool.setChild(m_moveObject.get(), MoveObjectChild);
}

// Defined here because unique_ptr needs the complete handler types to delete them, and the header
// only forward-declares them.
SelectTool::~SelectTool() = default;

std::unique_ptr<SelectTool> createSelectTool()
{
    return std::make_unique<SelectTool>();
}
