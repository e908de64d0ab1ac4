#pragma once

#include <cstdint>
#include <functional>

// The fixed-step pacing of the 3D view: each application tick adds the time that passed and,
// once more than one step has gathered and a frame is wanted, renders one frame and takes one
// step off. A tick never waits: it runs on the GUI thread, between ticks the application
// tick's timer gives the time back to the event loop. While work is sliced across the ticks
// (a large design's objects being made), a frame is dearer the more is done and shows only
// progress: it waits until the time since the last frame is kWorkPerFrame times what that
// frame took, so that the frames take at most a fifth of the time the work needs. The clock
// and the frame itself are handed in, so the pacing can be run on a fake clock.
class FramePacer {
public:
    static constexpr double Step = 0.033;
    static constexpr double kWorkPerFrame = 4.0;

    struct Callbacks
    {
        // Microseconds of a monotonic clock.
        std::function<uint64_t()> now;
        // Renders one frame; handed the fixed step.
        std::function<void(float step)> renderFrame;
    };

    explicit FramePacer(Callbacks callbacks);

    // One tick. While inactive (the view hidden or the engine not started) nothing is timed,
    // and the first tick after only records the clock. Without a frame wanted (nothing that
    // shows has changed) no frame is rendered; the time keeps gathering, up to the same limit,
    // so the next wanted frame comes at once.
    void tick(bool active, bool frameWanted, bool workWaiting = false);

    float accumulated() const { return m_accumulated; }

private:
    Callbacks m_callbacks;
    uint64_t m_last = 0;
    float m_accumulated = 0.0f;
    // When the last frame ended and what it took, in microseconds.
    uint64_t m_lastFrameEnd = 0;
    uint64_t m_lastFrameCost = 0;
};
