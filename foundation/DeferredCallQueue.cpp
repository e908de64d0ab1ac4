#include "foundation/DeferredCallQueue.h"

#include "foundation/EventBoundary.h"

DeferredCallQueue& DeferredCallQueue::queue()
{
    static DeferredCallQueue instance;
    return instance;
}

void DeferredCallQueue::post(std::function<void()> callable)
{
    postSlot(Slot(std::move(callable)));
}

void DeferredCallQueue::postSlot(const Slot& slot)
{
    if (slot.isEmpty())
        return;
    // Each call is an entry from the event loop of its own: one that throws is stopped at the
    // boundary, and the queue and the calls behind it go on.
    Slot guarded([slot] {
        EventBoundary::run("deferred call", [&slot] {
            if (slot.callable)
                slot.callable();
            else
                slot.delegate();
        });
    });
    DeferredCallQueue& q = queue();
    (q.m_running ? q.m_pending : q.m_main).connect(guarded, Signal<void()>::defaultPriority);
}

void DeferredCallQueue::run()
{
    DeferredCallQueue& q = queue();
    if (q.m_running)
        return;
    q.m_running = true;
    q.m_main.emit();
    q.m_running = false;
    q.m_main.disconnectAll();
    q.m_main.copyConnections(q.m_pending);
    q.m_pending.disconnectAll();
}
