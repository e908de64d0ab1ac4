#pragma once

#include "foundation/SignalSaferGroup.h"
#include "foundation/WeakRef.h"

#include <functional>

class HomeEntityBase;

// A reflected reference to another home entity (field type 10). It holds its target weakly
// and owns the connections its owner made to the target, so re-targeting drops them.
class EntityRef {
public:
    // Called after each change to a non-null target; the owner connects to the target's
    // signals inside the group, which the next change clears.
    using ChangeCallback = std::function<void(SignalSaferGroup&, HomeEntityBase*)>;

    // The target's save id as read from a file; -1 when there is none. Meaningful only
    // between a load and the resolution of references.
    int savedId = -1;
    ChangeCallback onChange;
    SignalSaferGroup connections;

    EntityRef() = default;
    explicit EntityRef(ChangeCallback callback) : onChange(std::move(callback)) {}
    EntityRef(const EntityRef&) = delete;
    EntityRef& operator=(const EntityRef&) = delete;

    // Nothing when target is the current one; otherwise drops the connections, points at the
    // new target and, when it is non-null, calls onChange. savedId stays as it is.
    void set(HomeEntityBase* target);
    // The target, or null when there is none or it has been destroyed.
    HomeEntityBase* get() const;

private:
    WeakRef<HomeEntityBase> m_target;
};
