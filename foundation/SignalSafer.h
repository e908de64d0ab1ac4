#pragma once

#include "foundation/Signal.h"
#include "foundation/SmallBlocks.h"
#include "foundation/WeakRef.h"

// A connection guard: deleting it disconnects its slot, unless it is bound to a sender
// that is already gone (the sender's signals died with it).
class SignalSaferBase
{
public:
    SMALL_BLOCK_ALLOCATED

    SignalSaferBase() = default;
    SignalSaferBase(const SignalSaferBase&) = delete;
    SignalSaferBase& operator=(const SignalSaferBase&) = delete;
    virtual ~SignalSaferBase() = default;

    // Watches the object that owns the guarded signal. A null sender leaves the guard
    // unbound: there is nothing to watch, so it must always disconnect.
    void bind(WeakRefBase* sender)
    {
        m_sender.assign(sender);
        m_bound = sender != nullptr;
    }

protected:
    bool signalAlive() const { return !m_bound || m_sender.get() != nullptr; }

private:
    bool m_bound = false;
    WeakRef<WeakRefBase> m_sender;
};

template<class Sig>
class SignalSafer : public SignalSaferBase
{
public:
    using Slot = SignalSlotRecord<Sig>;

    // A callable slot gives the guard nothing to find its connection by; use a
    // SignalFuncSafer for those.
    SignalSafer(Signal<Sig>& signal, const Slot& slot, float priority = Signal<Sig>::defaultPriority)
        : m_signal(&signal)
    {
        signal.connect(slot, priority);
        if (!slot.callable)
            m_delegate = slot.delegate;
    }
    ~SignalSafer() override { disconnectSlot(); }

protected:
    explicit SignalSafer(Signal<Sig>& signal) : m_signal(&signal) {}

    void connectDelegate(const SignalDelegate<Sig>& delegate, float priority)
    {
        m_delegate = delegate;
        Slot slot;
        slot.delegate = delegate;
        m_signal->connect(slot, priority);
    }

    void disconnectSlot()
    {
        if (!m_delegate.isEmpty() && signalAlive())
            m_signal->disconnect(m_delegate);
        m_delegate = {};
    }

private:
    Signal<Sig>* m_signal;
    SignalDelegate<Sig> m_delegate;
};

// A guard that owns its callable and connects it by the callable's address, so the
// connection can be found again (a plain callable connection cannot).
template<class Sig>
class SignalFuncSafer : public SignalSafer<Sig>
{
public:
    SignalFuncSafer(Signal<Sig>& signal, std::function<Sig> callable,
                    float priority = Signal<Sig>::defaultPriority)
        : SignalSafer<Sig>(signal), m_callable(std::move(callable))
    {
        if (m_callable)
            this->connectDelegate(SignalDelegate<Sig>::function(&m_callable), priority);
    }
    // Disconnects before the callable goes.
    ~SignalFuncSafer() override { this->disconnectSlot(); }

private:
    std::function<Sig> m_callable;
};
