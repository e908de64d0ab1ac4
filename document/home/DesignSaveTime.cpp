/*
 * Remembers digests with their times; a digest met again keeps its time and moves to the back, so
 * the front is the longest unused.
 */
#include "document/home/DesignSaveTime.h"

#include <algorithm>

QDateTime DesignSaveTime::stamp(const QByteArray& digest, const QDateTime& now)
{
    const auto same = std::find_if(m_saved.begin(), m_saved.end(),
                                   [&digest](const auto& saved) { return saved.first == digest; });
    // Copied, as the erase below ends the iterator.
    const std::pair<QByteArray, QDateTime> saved = same != m_saved.end() ? *same : std::make_pair(digest, now);
    if (same != m_saved.end())
        m_saved.erase(same);
    else if (m_saved.size() == kRemembered)
        m_saved.erase(m_saved.begin());
    m_saved.push_back(saved);
    return saved.second;
}
