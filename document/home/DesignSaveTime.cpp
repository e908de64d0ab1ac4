#include "document/home/DesignSaveTime.h"

QDateTime DesignSaveTime::stamp(const QByteArray& digest, const QDateTime& now)
{
    if (digest != m_digest || !m_time.isValid()) {
        m_digest = digest;
        m_time = now;
    }
    return m_time;
}
