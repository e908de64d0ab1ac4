#pragma once

#include <cstdint>
#include <functional>

// The fixed-step pacing of the 3D view: each application tick adds the time that passed and,
// once more than one step has gathered and a frame is wanted, renders one frame and takes one
// step off. A tick never waits: it runs on the GUI thread, between ticks the application
// tick's timer gives the time back to the event loop. While work is sliced across the ticks
// (a large design's objects being made), a frame is dearer the more is done and shows only
// progress: it waits until the GUI thread has worked kWorkPerFrame times what that frame took
// since it ended, so that the frames take at most a fifth of the thread's time, and of the
// time the work needs: the thread's processor time, as on a loaded machine the time between
// ticks is others' as well. The clocks and the frame itself are handed in, so the pacing can be
// run on fake clocks.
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
        // Microseconds of the GUI thread's processor time; empty: `now`.
        std::function<uint64_t()> work = {};
    };

    explicit FramePacer(Callbacks callbacks);

    // One tick. While inactive (the view hidden or the engine not started) nothing is timed,
    // and the first tick after only records the clock. Without a frame wanted (nothing that
    // shows has changed) no frame is rendered; the time keeps gathering, up to the same limit,
    // so the next wanted frame comes at once.
    void tick(bool active, bool frameWanted, bool workWaiting = false);
    // Whether a tick now, with a frame wanted, would render one: for work that would rather
    // leave the tick to the frame than make one step of both.
    bool wouldRender(bool workWaiting = false) const;

    float accumulated() const { return m_accumulated; }

private:
    Callbacks m_callbacks;
    uint64_t m_last = 0;
    float m_accumulated = 0.0f;
    uint64_t workNow() const;
    // The time gathered by a tick at `now`, and whether a frame is due with it.
    float gathered(uint64_t now) const;
    bool due(float gathered, bool workWaiting) const;

    // When the last frame ended and what it took, in microseconds, and the work clock then.
    uint64_t m_lastFrameEnd = 0;
    uint64_t m_lastFrameCost = 0;
    uint64_t m_workAtFrameEnd = 0;
};
