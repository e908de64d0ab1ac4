#pragma once

#include "foundation/SmallBlocks.h"

class WeakRefBase;

// Shared between an object and its weak references. The object holds one count while it
// lives and every weak reference one more; the last holder frees the block.
struct WeakRefControl
{
    SMALL_BLOCK_ALLOCATED

    WeakRefBase* object;
    int count;

    // Drops one count; frees the block at zero. Null is allowed.
    static void release(WeakRefControl* control);
};

// Base of every object that weak references may point to. Weak references stay with the
// object they were taken from: a copy starts without a control block, and assignment
// keeps the target's own.
class WeakRefBase
{
public:
    WeakRefBase() = default;
    WeakRefBase(const WeakRefBase&) {}
    WeakRefBase& operator=(const WeakRefBase&) { return *this; }
    virtual ~WeakRefBase();

    // The object's control block, made on first use.
    WeakRefControl* weakRefControl();

private:
    WeakRefControl* m_weakRefControl = nullptr;
};

// Reads as null once the object's WeakRefBase part has been destroyed.
template<class T>
class WeakRef
{
public:
    WeakRef() = default;
    WeakRef(T* object) { assign(object); }
    WeakRef(const WeakRef& other) : m_control(other.m_control)
    {
        if (m_control)
            ++m_control->count;
    }
    WeakRef(WeakRef&& other) noexcept : m_control(other.m_control) { other.m_control = nullptr; }
    WeakRef& operator=(const WeakRef& other)
    {
        if (other.m_control)
            ++other.m_control->count;
        WeakRefControl::release(m_control);
        m_control = other.m_control;
        return *this;
    }
    WeakRef& operator=(WeakRef&& other) noexcept
    {
        if (this != &other) {
            WeakRefControl::release(m_control);
            m_control = other.m_control;
            other.m_control = nullptr;
        }
        return *this;
    }
    WeakRef& operator=(T* object)
    {
        assign(object);
        return *this;
    }
    ~WeakRef() { WeakRefControl::release(m_control); }

    // Null leaves the reference empty.
    void assign(T* object)
    {
        WeakRefControl* control = object ? static_cast<WeakRefBase*>(object)->weakRefControl() : nullptr;
        WeakRefControl::release(m_control);
        m_control = control;
        if (m_control)
            ++m_control->count;
    }

    T* get() const { return m_control ? static_cast<T*>(m_control->object) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    WeakRefControl* m_control = nullptr;
};
