#pragma once

class IView2D;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

// An input handler of the plan. The view service offers each event to the handlers in its
// slots, in slot order; an operation returns true when it consumed the event, which then
// goes no further. Handlers are made once by their owner and reused; slots do not own them.
class IView2DEventHandler {
public:
    IView2DEventHandler() = default;
    IView2DEventHandler(const IView2DEventHandler&) = delete;
    IView2DEventHandler& operator=(const IView2DEventHandler&) = delete;
    virtual ~IView2DEventHandler() = default;

    virtual bool mousePressed(QMouseEvent* event, IView2D* view);
    virtual bool mouseReleased(QMouseEvent* event, IView2D* view);
    virtual bool mouseMoved(QMouseEvent* event, IView2D* view);
    virtual bool wheelTurned(QWheelEvent* event, IView2D* view);
    virtual bool keyPressed(QKeyEvent* event, IView2D* view);
    virtual bool keyReleased(QKeyEvent* event, IView2D* view);
    // The handler entered a slot.
    virtual void activate() {}
    // The handler leaves a slot (it is still in it while this runs).
    virtual void deactivate() {}

    // Read only by ChildViewEventHandler, which skips disabled children; the service offers
    // events to disabled handlers too.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    bool m_enabled = true;
};
