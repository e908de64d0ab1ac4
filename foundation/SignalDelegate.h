#pragma once

#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

template<class Sig>
class SignalDelegate;

// A callable pair (object, function). Two delegates are equal when both halves are equal,
// which is what lets a signal find a connection again. The function half is an invoker
// that knows the object's type plus, for member functions, the member-function pointer
// itself, so a delegate call is one indirect call with no allocation.
template<class... Args>
class SignalDelegate<void(Args...)>
{
public:
    using Invoker = void (*)(const SignalDelegate&, Args...);
    using Function = std::function<void(Args...)>;

    SignalDelegate() = default;

    // The object is converted to the class that declares the member function first, so
    // connecting through a derived pointer and disconnecting through a base pointer (or the
    // other way round) name the same delegate.
    template<class T, class C, class R, class... P>
    static SignalDelegate member(T* object, R (C::*method)(P...))
    {
        C* target = object;
        return makeMember<C>(target, method);
    }
    template<class T, class C, class R, class... P>
    static SignalDelegate member(T* object, R (C::*method)(P...) const)
    {
        const C* target = object;
        return makeMember<const C>(target, method);
    }

    // An object of a type only the invoker knows, e.g. a std::function or a connection,
    // with an optional second pointer the invoker may read back through data().
    static SignalDelegate bind(const void* object, Invoker invoker, const void* data = nullptr)
    {
        SignalDelegate d;
        d.m_object = const_cast<void*>(object);
        d.m_invoker = invoker;
        d.m_method[0] = const_cast<void*>(data);
        return d;
    }

    // Calls the std::function at the given address; the address is the identity.
    static SignalDelegate function(const Function* callable) { return bind(callable, &invokeFunction); }

    bool isEmpty() const { return m_object == nullptr && m_invoker == nullptr; }
    void* object() const { return m_object; }
    void* data() const { return m_method[0]; }

    void operator()(Args... args) const { m_invoker(*this, std::forward<Args>(args)...); }

    friend bool operator==(const SignalDelegate& a, const SignalDelegate& b)
    {
        return a.m_object == b.m_object && a.m_invoker == b.m_invoker
            && std::memcmp(a.m_method, b.m_method, sizeof(a.m_method)) == 0;
    }
    friend bool operator!=(const SignalDelegate& a, const SignalDelegate& b) { return !(a == b); }

private:
    template<class C, class M>
    static SignalDelegate makeMember(C* object, M method)
    {
        static_assert(sizeof(M) <= sizeof(m_method), "member-function pointer does not fit");
        static_assert(std::is_trivially_copyable<M>::value, "member-function pointer is not copyable");
        SignalDelegate d;
        d.m_object = const_cast<void*>(static_cast<const void*>(object));
        d.m_invoker = &invokeMember<C, M>;
        std::memcpy(d.m_method, &method, sizeof(M));
        return d;
    }

    template<class C, class M>
    static void invokeMember(const SignalDelegate& d, Args... args)
    {
        M method;
        std::memcpy(&method, d.m_method, sizeof(M));
        (static_cast<C*>(d.m_object)->*method)(std::forward<Args>(args)...);
    }

    static void invokeFunction(const SignalDelegate& d, Args... args)
    {
        (*static_cast<const Function*>(d.m_object))(std::forward<Args>(args)...);
    }

    void* m_object = nullptr;
    Invoker m_invoker = nullptr;
    void* m_method[2] = {nullptr, nullptr};
};

// What is handed to Signal::connect: a delegate slot (object and member function) or a
// callable slot (any callable; the signal then owns a copy of it).
template<class Sig>
struct SignalSlotRecord;

template<class... Args>
struct SignalSlotRecord<void(Args...)>
{
    using Delegate = SignalDelegate<void(Args...)>;
    using Function = std::function<void(Args...)>;

    Delegate delegate;
    Function callable;

    SignalSlotRecord() = default;

    template<class T, class M, std::enable_if_t<std::is_member_function_pointer<M>::value, int> = 0>
    SignalSlotRecord(T* object, M method) : delegate(Delegate::member(object, method))
    {
    }

    // Any callable, so that `signal.connect([](int) {...})` reads naturally.
    template<class F,
             std::enable_if_t<!std::is_same<std::decay_t<F>, SignalSlotRecord>::value
                                  && std::is_invocable<std::decay_t<F>&, Args...>::value,
                              int> = 0>
    SignalSlotRecord(F&& f) : callable(std::forward<F>(f))
    {
    }

    bool isEmpty() const { return delegate.isEmpty() && !callable; }
};
