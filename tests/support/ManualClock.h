#pragma once

#include <chrono>

// A clock that stands still until the test moves it: hand `now` to whatever takes a clock
// (the property edit recorder does).
struct ManualClock {
    std::chrono::steady_clock::time_point now{};

    void advanceClock(double seconds)
    {
        now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    }
};
