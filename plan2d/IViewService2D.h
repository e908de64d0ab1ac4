#pragma once

#include "foundation/EventBoundary.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/Signal.h"

#include <array>

class IView2D;
class IView2DEventHandler;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

// All input of the plan goes through here: the plan view hands every event (except its own
// middle-button pan) to the handlers in the four slots, in slot order, until one consumes
// it. Slot 0 holds the view's ViewportHandler for the whole run, slot 1 the current tool;
// slots 2 and 3 are dispatched and cleared like slot 1.
class IViewService2D : public IService {
public:
    static constexpr const char* kServiceId = "KmCgp0SJ/QC=";
    static constexpr int kSlotCount = 4;
    // The registered service, or null.
    static IViewService2D* service();
    // The plan view of the registered service, or null.
    static IView2D* registeredView();

    IViewService2D() = default;
    IViewService2D(const IViewService2D&) = delete;
    IViewService2D& operator=(const IViewService2D&) = delete;

    // (show3d, show2d): which views the main window shows.
    Signal<void(bool, bool)> viewModeChanged;

    void setView(IView2D* view) { m_view = view; }
    IView2D* view() const { return m_view; }

    // Deactivates the slot's handler (still in the slot meanwhile), activates the new one
    // (when not null), then stores it. Setting the handler a slot holds re-activates it.
    void setHandler(IView2DEventHandler* handler, int slot);
    // Only when the slot holds exactly this handler: deactivates it and empties the slot.
    void removeHandler(IView2DEventHandler* handler, int slot);
    // Deactivates and empties slots 1 to 3; slot 0 stays.
    void clearHandlers();
    IView2DEventHandler* handler(int slot) const { return m_handlers[slot]; }
    // Empties every slot that holds the handler, without deactivating it (it is ending).
    void forgetHandler(IView2DEventHandler* handler);
    // Ends the tools in slots 1 to 3 as Escape would, at once: each is deactivated (a drag
    // under way is dropped) and the tool in slot 1 hands over to its next handler, or, having
    // none (the select tool), is activated afresh. What the event boundary does for the plan
    // when an entry fails.
    void endActiveTool();

    void dispatchMousePress(QMouseEvent* event);
    void dispatchMouseRelease(QMouseEvent* event);
    // The cursor returns to the default when no handler consumed the move or set a cursor.
    void dispatchMouseMove(QMouseEvent* event);
    void dispatchWheel(QWheelEvent* event);
    // An unconsumed Delete key deletes the 2D selection.
    void dispatchKeyPress(QKeyEvent* event);
    void dispatchKeyRelease(QKeyEvent* event);

private:
    // Offers the event slot by slot, reading each slot when its turn comes, so a slot that an
    // earlier handler changed is seen changed. True when a handler consumed it.
    template <class Event>
    bool dispatch(bool (IView2DEventHandler::*operation)(Event*, IView2D*), Event* event);

    std::array<IView2DEventHandler*, kSlotCount> m_handlers{};
    IView2D* m_view = nullptr;
    EventBoundary::Recovery m_recovery{[this] { endActiveTool(); }};
};
