#include "foundation/EntityRef.h"

#include "foundation/HomeEntityBase.h"

void EntityRef::set(HomeEntityBase* target)
{
    if (target == get())
        return;
    connections.clear();
    m_target.assign(target);
    if (target && onChange)
        onChange(connections, target);
}

HomeEntityBase* EntityRef::get() const
{
    return m_target.get();
}
