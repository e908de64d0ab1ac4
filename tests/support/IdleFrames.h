#pragma once

#include <QEvent>
#include <QObject>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

// Counts the exposes the window system sends a native window.
class ExposeCounter : public QObject
{
public:
    explicit ExposeCounter(QWindow* window) { window->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose)
            ++exposes;
        return false;
    }
    int exposes = 0;
};

// Whether a 3D view left alone draws nothing, counted in application ticks, not wall time:
// each tick comes after at least 16 ms of the event loop, so the 200 ticks of the check span
// more than three seconds however slowly a loaded machine runs them, longer than the period of
// any redraw a leak would repeat (a timer or an animation left running). The one frame an idle
// view owes is the one after an expose of its native window (`view`) by the window system, as
// when another program's window passes over it: those are not counted. The view settles first,
// for the frames of a change that come late (a resize's): up to 20 tries at 30 ticks.
// `framesOver(ticks)` runs that many ticks and returns the frames drawn meanwhile.
inline ::testing::AssertionResult staysIdle(QWindow* view, const std::function<int(int ticks)>& framesOver)
{
    constexpr int kSettleTicks = 30;
    constexpr int kSettleTries = 20;
    constexpr int kIdleTicks = 200;
    ExposeCounter counter(view);
    const auto unexposedFrames = [&](int ticks) {
        const int exposes = counter.exposes;
        const int frames = framesOver(ticks);
        return std::max(0, frames - (counter.exposes - exposes));
    };
    for (int tries = 1; unexposedFrames(kSettleTicks) != 0; ++tries) {
        if (tries == kSettleTries)
            return ::testing::AssertionFailure()
                << "never settled: a frame in each of " << kSettleTries << " runs of " << kSettleTicks << " ticks";
    }
    const int frames = unexposedFrames(kIdleTicks);
    if (frames != 0)
        return ::testing::AssertionFailure() << frames << " frames in " << kIdleTicks << " idle ticks";
    return ::testing::AssertionSuccess();
}
