#include "foundation/WeakRef.h"

WeakRefBase::~WeakRefBase()
{
    if (m_weakRefControl) {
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
