#include "foundation/EntityChanges.h"

namespace {

entityChanges::Listener g_listener = nullptr;
void* g_context = nullptr;
WrittenEntities* g_written = nullptr;

} // namespace

void entityChanges::listen(Listener listener, void* context)
{
    g_listener = listener;
    g_context = listener ? context : nullptr;
}

void entityChanges::notify(EntityBase* changed, Change change)
{
    if (g_listener)
        g_listener(g_context, changed, change);
}

WrittenEntities::WrittenEntities() : m_outer(g_written)
{
    g_written = this;
}

WrittenEntities::~WrittenEntities()
{
    g_written = m_outer;
}

void WrittenEntities::note(EntityBase* entity)
{
    if (g_written)
        g_written->m_list.push_back(entity);
}
