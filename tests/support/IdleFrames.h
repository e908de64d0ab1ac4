#pragma once

#include "foundation/Signal.h"

#include <QEvent>
#include <QObject>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

// Matches each frame a view draws to its cause. The one frame a view owes without a change
// of its own is the one after an expose of its native window by the window system, as when
// another program's window passes over it: a frame is excused only when an expose came since
// the frame before. Counting exposes instead would let a burst of them (a window uncovering
// the view twice within a few milliseconds) excuse a frame no expose caused.
class FrameCauses : public QObject
{
public:
    // `frames` is emitted once per frame drawn.
    FrameCauses(QWindow* view, Signal<void(float)>& frames) : m_signal(frames)
    {
        view->installEventFilter(this);
        m_signal.connect(this, &FrameCauses::onFrame);
    }
    ~FrameCauses() override { m_signal.disconnect(this, &FrameCauses::onFrame); }
    FrameCauses(const FrameCauses&) = delete;
    FrameCauses& operator=(const FrameCauses&) = delete;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose)
            m_exposed = true;
        return false;
    }

    int frames() const { return m_frames; }
    // The frames no expose since the frame before explains.
    int unexcused() const { return m_unexcused; }

private:
    void onFrame(float)
    {
        ++m_frames;
        if (!m_exposed)
            ++m_unexcused;
        m_exposed = false;
    }

    Signal<void(float)>& m_signal;
    bool m_exposed = false;
    int m_frames = 0;
    int m_unexcused = 0;
};

// Whether a 3D view left alone draws nothing but the frames exposes excuse (FrameCauses),
// counted in application ticks, not wall time: each tick comes after at least 16 ms of the
// event loop, so the 200 ticks of the check span more than three seconds however slowly a
// loaded machine runs them, longer than the period of any redraw a leak would repeat (a timer
// or an animation left running). The view settles first, for the frames of a change that come
// late (a resize's): up to 20 tries at 30 ticks. `view` is the view's native window, `frames`
// the signal of its frames, and `runTicks(ticks)` runs that many ticks.
inline ::testing::AssertionResult staysIdle(QWindow* view, Signal<void(float)>& frames,
                                            const std::function<void(int ticks)>& runTicks)
{
    constexpr int kSettleTicks = 30;
    constexpr int kSettleTries = 20;
    constexpr int kIdleTicks = 200;
    FrameCauses causes(view, frames);
    const auto unexcusedOver = [&](int ticks) {
        const int before = causes.unexcused();
        runTicks(ticks);
        return causes.unexcused() - before;
    };
    for (int tries = 1; unexcusedOver(kSettleTicks) != 0; ++tries) {
        if (tries == kSettleTries)
            return ::testing::AssertionFailure()
                << "never settled: a frame no expose explains in each of " << kSettleTries << " runs of "
                << kSettleTicks << " ticks";
    }
    const int stray = unexcusedOver(kIdleTicks);
    if (stray != 0)
        return ::testing::AssertionFailure() << stray << " frames no expose explains in " << kIdleTicks << " idle ticks";
    return ::testing::AssertionSuccess();
}
