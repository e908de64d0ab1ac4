#pragma once

#include "foundation/SignalDelegate.h"
#include "foundation/SmallBlocks.h"

// Links of a signal's circular connection list; the signal's own head is one of them.
struct SignalLink
{
    SignalLink* next;
    SignalLink* prev;
};

template<class Sig>
struct SignalConnection : SignalLink
{
    SMALL_BLOCK_ALLOCATED

    float priority;
    SignalDelegate<Sig> delegate;
    std::function<Sig> callable;
};

// One running emission. Cursors live in the frames of the running emit calls and are
// chained innermost first, so the stack of them needs no allocation at any depth.
struct SignalEmissionCursor
{
    SignalLink* next;
    SignalEmissionCursor* outer;
    bool signalGone;
};

template<class Sig>
class Signal;

// A synchronous multicast list of slots in ascending priority order. Slots may connect and
// disconnect slots, themselves included, while emissions of the signal run, nested or not:
// each emission keeps a cursor on the connection it visits next, and disconnecting moves
// every cursor that names the removed connection on to its successor.
template<class... Args>
class Signal<void(Args...)>
{
public:
    using Slot = SignalSlotRecord<void(Args...)>;
    using Delegate = SignalDelegate<void(Args...)>;
    using Connection = SignalConnection<void(Args...)>;

    static constexpr float defaultPriority = 0.5f;

    Signal() { m_head.next = m_head.prev = &m_head; }
    // A copy has the same listeners as its source; callable connections are copied too.
    Signal(const Signal& other) : Signal() { copyConnections(other); }
    Signal& operator=(const Signal& other)
    {
        if (this != &other) {
            disconnectAll();
            copyConnections(other);
        }
        return *this;
    }
    ~Signal()
    {
        // Emissions still running (the signal died inside one of its slots) stop after the
        // current slot without touching this object again.
        for (SignalEmissionCursor* c = m_emissions; c; c = c->outer) {
            c->next = &m_head;
            c->signalGone = true;
        }
        freeConnections(detachAll());
    }

    // A slot with neither delegate nor callable is ignored.
    void connect(const Slot& slot, float priority = defaultPriority)
    {
        if (slot.isEmpty())
            return;
        auto* c = new Connection{{nullptr, nullptr}, priority, slot.delegate, slot.callable};
        if (c->callable)
            c->delegate = Delegate::bind(c, &invokeCallable);
        insert(c);
    }
    template<class T, class M, std::enable_if_t<std::is_member_function_pointer<M>::value, int> = 0>
    void connect(T* object, M method, float priority = defaultPriority)
    {
        connect(Slot(object, method), priority);
    }
    // A callable of known type is called straight from the delegate, without going through
    // the std::function that owns it.
    template<class F,
             std::enable_if_t<!std::is_same<std::decay_t<F>, Slot>::value
                                  && !std::is_same<std::decay_t<F>, std::function<void(Args...)>>::value
                                  && std::is_invocable<std::decay_t<F>&, Args...>::value,
                              int> = 0>
    void connect(F&& callable, float priority = defaultPriority)
    {
        using Target = std::decay_t<F>;
        if constexpr (std::is_pointer<Target>::value || std::is_member_pointer<Target>::value) {
            if (!callable)
                return;
        }
        auto* c = new Connection{{nullptr, nullptr}, priority, {}, std::forward<F>(callable)};
        c->delegate = Delegate::bind(c, &invokeTarget<Target>, c->callable.template target<Target>());
        insert(c);
    }

    // Removes the first connection whose delegate is the slot's; nothing when none is.
    void disconnect(const Slot& slot) { disconnect(slot.delegate); }
    void disconnect(const Delegate& delegate)
    {
        for (SignalLink* link = m_head.next; link != &m_head; link = link->next) {
            if (static_cast<Connection*>(link)->delegate == delegate) {
                for (SignalEmissionCursor* c = m_emissions; c; c = c->outer) {
                    if (c->next == link)
                        c->next = link->next;
                }
                link->prev->next = link->next;
                link->next->prev = link->prev;
                // Freed after unlinking: the callable's captures may call back into us.
                delete static_cast<Connection*>(link);
                return;
            }
        }
    }
    template<class T, class M, std::enable_if_t<std::is_member_function_pointer<M>::value, int> = 0>
    void disconnect(T* object, M method)
    {
        disconnect(Delegate::member(object, method));
    }

    // Running emissions end after their current slot.
    void disconnectAll()
    {
        for (SignalEmissionCursor* c = m_emissions; c; c = c->outer)
            c->next = &m_head;
        freeConnections(detachAll());
    }

    // Every delegate has an object, so none is skipped.
    void emit(Args... args) { emitExcept(nullptr, args...); }

    // As emit, but skips every connection whose delegate object is `object`: a listener that
    // made the change itself need not hear of it again.
    void emitExcept(const void* object, Args... args)
    {
        SignalLink* link = m_head.next;
        if (link == &m_head)
            return;
        SignalEmissionCursor cursor{link, m_emissions, false};
        m_emissions = &cursor;
        EmissionScope scope{this, &cursor};
        do {
            cursor.next = link->next;
            const Delegate& delegate = static_cast<Connection*>(link)->delegate;
            if (delegate.object() != object)
                delegate(args...);
            link = cursor.next;
        } while (link != &m_head);
    }

    // Adds a copy of every connection of the other signal with its own priority. Copies of
    // callable connections own their own callable and do not depend on the source.
    void copyConnections(const Signal& other)
    {
        if (&other == this) {
            const Signal snapshot(other);
            copyConnections(snapshot);
            return;
        }
        for (const SignalLink* link = other.m_head.next; link != &other.m_head; link = link->next) {
            const auto* source = static_cast<const Connection*>(link);
            auto* c = new Connection{{nullptr, nullptr}, source->priority, source->delegate, source->callable};
            if (c->callable)
                c->delegate = Delegate::bind(c, &invokeCallable);
            insert(c);
        }
    }

    bool isEmpty() const { return m_head.next == &m_head; }

private:
    struct EmissionScope
    {
        Signal* signal;
        SignalEmissionCursor* cursor;
        ~EmissionScope()
        {
            if (!cursor->signalGone)
                signal->m_emissions = cursor->outer;
        }
    };

    static void invokeCallable(const Delegate& d, Args... args)
    {
        static_cast<Connection*>(d.object())->callable(std::forward<Args>(args)...);
    }
    template<class Target>
    static void invokeTarget(const Delegate& d, Args... args)
    {
        (*static_cast<Target*>(d.data()))(std::forward<Args>(args)...);
    }

    // Behind every connection of lower or equal priority: among equals, connection order
    // is call order. Searched from the back, where a connection of the usual priority
    // belongs, so that connecting touches one neighbour instead of the whole list.
    void insert(Connection* c)
    {
        SignalLink* after = m_head.prev;
        while (after != &m_head && static_cast<Connection*>(after)->priority > c->priority)
            after = after->prev;
        c->prev = after;
        c->next = after->next;
        after->next->prev = c;
        after->next = c;
    }

    // Leaves this signal empty and returns the old connections as a null-terminated chain,
    // so freeing them (and their callables) can safely reenter the signal.
    SignalLink* detachAll()
    {
        if (m_head.next == &m_head)
            return nullptr;
        SignalLink* first = m_head.next;
        m_head.prev->next = nullptr;
        m_head.next = m_head.prev = &m_head;
        return first;
    }
    static void freeConnections(SignalLink* link)
    {
        while (link) {
            SignalLink* next = link->next;
            delete static_cast<Connection*>(link);
            link = next;
        }
    }

    SignalLink m_head;
    SignalEmissionCursor* m_emissions = nullptr;
};
