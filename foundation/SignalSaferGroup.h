#pragma once

#include "foundation/SignalSafer.h"

#include <memory>
#include <vector>

// The connection guards of one observer; clearing the group (or deleting it) disconnects
// every slot the observer made through it.
class SignalSaferGroup
{
public:
    SignalSaferGroup() = default;
    SignalSaferGroup(const SignalSaferGroup&) = delete;
    SignalSaferGroup& operator=(const SignalSaferGroup&) = delete;
    ~SignalSaferGroup() { clear(); }

    // Connects object->method to the signal of `sender` and watches the sender, so a guard
    // that outlives it leaves the freed signal alone.
    template<class Sig, class T, class M>
    void connect(Signal<Sig>& signal, T* object, M method, WeakRefBase* sender,
                 float priority = Signal<Sig>::defaultPriority)
    {
        auto guard = std::make_unique<SignalSafer<Sig>>(signal, SignalSlotRecord<Sig>(object, method), priority);
        guard->bind(sender);
        m_guards.push_back(std::move(guard));
    }

    // Not bound to a sender: whoever owns the group keeps the signal alive longer than it.
    template<class Sig, class F>
    void connectFunction(Signal<Sig>& signal, F&& callable)
    {
        m_guards.push_back(std::make_unique<SignalFuncSafer<Sig>>(signal, std::function<Sig>(std::forward<F>(callable))));
    }

    // The same, watching the sender as connect does.
    template<class Sig, class F>
    void connectFunction(Signal<Sig>& signal, F&& callable, WeakRefBase* sender)
    {
        auto guard = std::make_unique<SignalFuncSafer<Sig>>(signal, std::function<Sig>(std::forward<F>(callable)));
        guard->bind(sender);
        m_guards.push_back(std::move(guard));
    }

    // Deletes the guards in the order they were made.
    void clear();

private:
    std::vector<std::unique_ptr<SignalSaferBase>> m_guards;
};
