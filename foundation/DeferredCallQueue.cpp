#include "foundation/DeferredCallQueue.h"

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
    DeferredCallQueue& q = queue();
    (q.m_running ? q.m_pending : q.m_main).connect(slot, Signal<void()>::defaultPriority);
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
