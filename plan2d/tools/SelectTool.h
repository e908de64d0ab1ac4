#pragma once

#include "plan2d/ChildViewEventHandler.h"

#include <memory>

class AreaEditHandler;
class MoveObjectHandler;
class MoveWallViewHandler;
class RectSelectHandler;
class ResizeObjectHandler;
class RotateObjectHandler;
class SelectMulObjectHandler;

// The select tool (a ChildViewEventHandler) together with the children it owns, set in the
// order the children rely on: a child earlier in the list sees every event first. The object
// editor, the pick set and the view service must be registered before it is made; it must go
// before them.
class SelectTool {
public:
    enum ChildIndex {
        MoveWallChild = 0,
        ResizeChild = 1,
        RotateChild = 2,
        AreaEditChild = 3,
        RectSelectChild = 4,
        ClickSelectChild = 5,
        MoveObjectChild = 6,
        ChildCount = 7,
    };

    SelectTool();
    ~SelectTool();
    SelectTool(const SelectTool&) = delete;
    SelectTool& operator=(const SelectTool&) = delete;

    // What goes into the view service's tool slot.
    ChildViewEventHandler* handler() { return &m_tool; }

    MoveWallViewHandler* moveWall() const { return m_moveWall.get(); }
    ResizeObjectHandler* resize() const { return m_resize.get(); }
    RotateObjectHandler* rotate() const { return m_rotate.get(); }
    AreaEditHandler* areaEdit() const { return m_areaEdit.get(); }
    RectSelectHandler* rectSelect() const { return m_rectSelect.get(); }
    SelectMulObjectHandler* clickSelect() const { return m_clickSelect.get(); }
    MoveObjectHandler* moveObject() const { return m_moveObject.get(); }

private:
    std::unique_ptr<MoveWallViewHandler> m_moveWall;
    std::unique_ptr<ResizeObjectHandler> m_resize;
    std::unique_ptr<RotateObjectHandler> m_rotate;
    std::unique_ptr<AreaEditHandler> m_areaEdit;
    std::unique_ptr<RectSelectHandler> m_rectSelect;
    std::unique_ptr<SelectMulObjectHandler> m_clickSelect;
    std::unique_ptr<MoveObjectHandler> m_moveObject;
    // Declared last so that it goes first: it never touches its children on the way out.
    ChildViewEventHandler m_tool{ChildCount};
};

// The select tool with every child this build has.
std::unique_ptr<SelectTool> createSelectTool();
