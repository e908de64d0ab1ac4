#pragma once

#include "foundation/Signal.h"
#include "foundation/WeakRef.h"

// An object that others observe. It ends only through destroy(): listeners of `destroyed`
// see the object whole, then it deletes itself.
class DestroySender : public WeakRefBase
{
public:
    Signal<void(DestroySender*)> destroyed;

    DestroySender() = default;
    ~DestroySender() override;

    // Emits `destroyed`, drops its listeners and deletes the object. A call made while the
    // object is already being destroyed (from a `destroyed` listener) does nothing.
    virtual void destroy();

    bool isDestroying() const { return m_destroying; }

private:
    bool m_destroying = false;
};
