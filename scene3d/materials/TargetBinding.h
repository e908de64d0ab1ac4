#pragma once

#include "foundation/SignalSaferGroup.h"
#include "foundation/WeakRef.h"

#include <functional>

// Follows one changing target: the connections made for the current target live in the
// group, and every new target is handed to the rebind callback, which connects anew.
template<class T>
class TargetBinding
{
public:
    using Rebind = std::function<void(SignalSaferGroup&, T*)>;

    TargetBinding() = default;
    TargetBinding(const TargetBinding&) = delete;
    TargetBinding& operator=(const TargetBinding&) = delete;

    // Stored only; not called until the next new target.
    void setRebind(Rebind rebind) { m_rebind = std::move(rebind); }

    // The same target again changes nothing. Otherwise the old target's connections are cut
    // and a non-null target is given to the callback.
    void setTarget(T* target)
    {
        if (m_target.get() == target && (target || !m_bound))
            return;
        m_group.clear();
        m_target.assign(target);
        m_bound = target != nullptr;
        if (target && m_rebind)
            m_rebind(m_group, target);
    }

    // Null once the target has ended.
    T* target() const { return m_target.get(); }
    SignalSaferGroup& group() { return m_group; }

private:
    SignalSaferGroup m_group;
    Rebind m_rebind;
    WeakRef<T> m_target;
    // A target was set and not cleared; it may have ended since, which still leaves
    // connections to drop on the next setTarget (null included).
    bool m_bound = false;
};
