#pragma once

#include "foundation/Signal.h"

#include <functional>

// Work that must not run inside the current call chain is posted here and runs on the GUI
// thread at the next application tick, once, in posting order. Work posted by a callable
// while the queue runs waits for the tick after. Each call runs through the event boundary
// (EventBoundary): one that throws is logged and the calls behind it still run.
// GUI thread only; no locks.
class DeferredCallQueue {
public:
    using Slot = SignalSlotRecord<void()>;

    static void post(std::function<void()> callable);
    // The same for a ready-made slot (an object and member function, or a callable).
    static void postSlot(const Slot& slot);
    // Called once per application tick. A call made while the queue runs (a callable that
    // spins an event loop reaching the tick) returns at once.
    static void run();

private:
    DeferredCallQueue() = default;
    static DeferredCallQueue& queue();

    Signal<void()> m_main;
    Signal<void()> m_pending;
    bool m_running = false;
};
