#include "foundation/RedrawBatch.h"

#include "foundation/HomeEntityBase.h"
#include "foundation/WeakRef.h"

#include <unordered_map>
#include <vector>

namespace {

struct Pending {
    int depth = 0;
    std::vector<WeakRef<HomeEntityBase>> order;
    // Where each entity waits in order; an entry whose entity is gone no longer counts, so an
    // entity made at a gone one's address waits too.
    std::unordered_map<HomeEntityBase*, std::size_t> index;
};

Pending& pending()
{
    static Pending thePending;
    return thePending;
}

} // namespace

RedrawBatch::RedrawBatch()
{
    ++pending().depth;
}

RedrawBatch::~RedrawBatch()
{
    if (!m_open)
        return;
    try {
        send();
    } catch (...) {
    }
}

void RedrawBatch::send()
{
    m_open = false;
    Pending& p = pending();
    if (--p.depth > 0)
        return;
    // Out of the list before any is sent: a listener may redraw again, or open a batch.
    const std::vector<WeakRef<HomeEntityBase>> order = std::move(p.order);
    p.order.clear();
    p.index.clear();
    for (const WeakRef<HomeEntityBase>& ref : order) {
        if (HomeEntityBase* entity = ref.get())
            entity->geometryChanged.emit(entity);
    }
}

void RedrawBatch::redraw(HomeEntityBase* entity)
{
    Pending& p = pending();
    if (p.depth == 0) {
        entity->geometryChanged.emit(entity);
        return;
    }
    const auto [at, added] = p.index.try_emplace(entity, p.order.size());
    if (!added && p.order[at->second].get() == entity)
        return;
    at->second = p.order.size();
    p.order.emplace_back(entity);
}
