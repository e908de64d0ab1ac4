#include "foundation/SignalSaferGroup.h"

void SignalSaferGroup::clear()
{
    // Taken out first so that a guard's disconnection may safely reach this group again.
    auto guards = std::move(m_guards);
    m_guards.clear();
    for (auto& guard : guards)
        guard.reset();
}
