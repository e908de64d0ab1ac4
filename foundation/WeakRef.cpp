/*
 * Counts the holders of a control block, which outlives its object while weak references remain.
 */
#include "foundation/WeakRef.h"

void WeakRefControl::release(WeakRefControl* control)
{
    if (control && --control->count == 0)
        delete control;
}

WeakRefBase::~WeakRefBase()
{
    if (m_weakRefControl) {
        // Cleared before the release, which may free the block.
        m_weakRefControl->object = nullptr;
        WeakRefControl::release(m_weakRefControl);
        m_weakRefControl = nullptr;
    }
}

WeakRefControl* WeakRefBase::weakRefControl()
{
    if (!m_weakRefControl)
        m_weakRefControl = new WeakRefControl{this, 1};
    return m_weakRefControl;
}
