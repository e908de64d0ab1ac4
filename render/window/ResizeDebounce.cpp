/*
 * Waits for the view's size to come to rest by comparing the pending size with the last applied
 * one and counting the milliseconds since the last resize.
 */
#include "render/window/ResizeDebounce.h"

bool ResizeDebounce::resized(const QSize& size)
{
    const bool first = m_first;
    if (m_first) {
        m_applied = size;
        m_first = false;
    }
    m_pending = size;
    m_quietMs = 0;
    return first;
}

std::optional<QSize> ResizeDebounce::step(const QSize& renderWindowSize)
{
    if (m_pending == m_applied)
        return std::nullopt;
    // Ten checks reach 1000, which still waits; the eleventh makes 1100 and settles.
    m_quietMs += StepMs;
    if (m_quietMs <= 1000)
        return std::nullopt;
    return settle(renderWindowSize);
}

std::optional<QSize> ResizeDebounce::settle(const QSize& renderWindowSize)
{
    if (m_pending == m_applied)
        return std::nullopt;
    const QSize target = m_pending;
    m_applied = m_pending;
    m_quietMs = 0;
    if (target == renderWindowSize + QSize(2, 2))
        return std::nullopt;
    return target;
}
