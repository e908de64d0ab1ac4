#pragma once

#include <gtest/gtest.h>

#include <functional>

// Whether a 3D view left alone draws nothing, counted in application ticks, not wall time:
// each tick comes after at least 16 ms of the event loop, so the 250 ticks of the check span
// more than four seconds however slowly a loaded machine runs them, longer than the period of
// any redraw a leak would repeat (a timer or an animation left running). The view settles
// first: the window system's repaints of a window just shown or resized, each asking for a
// frame, come late on a loaded machine, so it has up to 20 tries at 60 ticks without a frame.
// `framesOver(ticks)` runs that many ticks and returns the frames drawn meanwhile.
inline ::testing::AssertionResult staysIdle(const std::function<int(int ticks)>& framesOver)
{
    constexpr int kSettleTicks = 60;
    constexpr int kSettleTries = 20;
    constexpr int kIdleTicks = 250;
    for (int tries = 1; framesOver(kSettleTicks) != 0; ++tries) {
        if (tries == kSettleTries)
            return ::testing::AssertionFailure()
                << "never settled: a frame in each of " << kSettleTries << " runs of " << kSettleTicks << " ticks";
    }
    const int frames = framesOver(kIdleTicks);
    if (frames != 0)
        return ::testing::AssertionFailure() << frames << " frames in " << kIdleTicks << " idle ticks";
    return ::testing::AssertionSuccess();
}
