#pragma once

#include "plan2d/WithButtonViewHandler.h"

#include <vector>

// The select tool: passes mouse and key events to its children in index order; the first
// child that consumes wins. Disabled children get no events but are still activated and
// deactivated. The wheel is not passed on. Children are not owned.
class ChildViewEventHandler : public WithButtonViewHandler {
public:
    explicit ChildViewEventHandler(int childCount);

    // 0 <= index < childCount.
    void setChild(IView2DEventHandler* child, int index);
    IView2DEventHandler* child(int index) const { return m_children[index]; }
    int childCount() const { return static_cast<int>(m_children.size()); }

    bool mousePressed(QMouseEvent* event, IView2D* view) override;
    bool mouseReleased(QMouseEvent* event, IView2D* view) override;
    bool mouseMoved(QMouseEvent* event, IView2D* view) override;
    // No Escape handling of its own: Escape only reaches the children.
    bool keyPressed(QKeyEvent* event, IView2D* view) override;
    bool keyReleased(QKeyEvent* event, IView2D* view) override;
    void activate() override;
    void deactivate() override;

private:
    template <class Event>
    bool forward(bool (IView2DEventHandler::*operation)(Event*, IView2D*), Event* event, IView2D* view);

    std::vector<IView2DEventHandler*> m_children;
};
