#include "render/engine/FramePacer.h"

#include <algorithm>

FramePacer::FramePacer(Callbacks callbacks)
    : m_callbacks(std::move(callbacks))
{
}

void FramePacer::tick(bool active, bool frameWanted, bool workWaiting)
{
    if (!active) {
        m_last = 0;
        return;
    }
    const uint64_t now = m_callbacks.now();
    if (m_last != 0 && m_last != now) {
        m_accumulated = gathered(now);
        if (frameWanted && due(m_accumulated, workWaiting)) {
            m_accumulated = static_cast<float>(static_cast<double>(m_accumulated) - Step);
            m_callbacks.renderFrame(static_cast<float>(Step));
            const uint64_t end = m_callbacks.now();
            m_lastFrameCost = end - now;
            m_lastFrameEnd = end;
            m_workAtFrameEnd = workNow();
        }
    }
    m_last = now;
}

bool FramePacer::wouldRender(bool workWaiting) const
{
    const uint64_t now = m_callbacks.now();
    return m_last != 0 && m_last != now && due(gathered(now), workWaiting);
}

float FramePacer::gathered(uint64_t now) const
{
    const float elapsed = static_cast<float>(static_cast<double>(now - m_last));
    // After a stall (a modal dialog, a long load) the view would otherwise render on every
    // tick until the whole stall was paid back; two steps keep the slow-tick case (50 ms
    // ticks still render every tick) and drop the rest.
    return std::min(m_accumulated + elapsed * 0.000001f, static_cast<float>(2 * Step));
}

bool FramePacer::due(float gathered, bool workWaiting) const
{
    const bool workFirst = workWaiting && m_lastFrameEnd != 0 &&
                           double(workNow() - m_workAtFrameEnd) < kWorkPerFrame * double(m_lastFrameCost);
    return !workFirst && static_cast<double>(gathered) > Step;
}

uint64_t FramePacer::workNow() const
{
    return m_callbacks.work ? m_callbacks.work() : m_callbacks.now();
}
