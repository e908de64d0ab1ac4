#include "foundation/DestroySender.h"

DestroySender::~DestroySender()
{
    destroyed.disconnectAll();
}

void DestroySender::destroy()
{
    if (m_destroying)
        return;
    m_destroying = true;
    destroyed.emit(this);
    destroyed.disconnectAll();
    delete this;
}
