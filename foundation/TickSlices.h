#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

// Work too long for one step of the GUI thread, such as a design being read into the document,
// the views' part of it or its teardown, done a slice per application tick so that the event
// loop runs between the slices however much there is. The jobs waiting share each slice, the
// one scheduled first first. A slice does at least kLeastUnits units of work, and more until it
// has taken kLeastSeconds or as long as the event loop took since the slice before (a plan
// painted anew), but it never goes on past kLongestSeconds, however few units it has done: a
// small design is done at once, the work takes about half of the time until it is done while
// the event loop is slow, and no slice keeps the event loop waiting long whatever one unit or
// one frame costs. The slices start on ticks of their own: never inside the call chain that
// starts a job, where a unit that throws would cut short whatever the caller had still to do.
// GUI thread only.
class TickSlices {
public:
    static constexpr std::size_t kLeastUnits = 256;
    static constexpr double kLeastSeconds = 0.1;
    static constexpr double kLongestSeconds = 0.5;

    class Job {
    public:
        // `what` names the work in the log summary of each slice; it must outlive the job.
        explicit Job(const char* what) : m_what(what) {}
        // Leaves the schedule.
        virtual ~Job();
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;

        // Does one unit of the work: false when there was none left.
        virtual bool doUnit() = 0;

        // Joins the schedule; its first slice runs at the next tick, or in a slice under way.
        void start();
        // Does all the work left at once, for what needs all of it done.
        void finish();
        // Leaves the schedule with the work left undone (a job given up).
        void stop();
        bool isScheduled() const;

    private:
        friend class TickSlices;
        const char* m_what;
    };

    // Whether any job waits for its slices.
    static bool isWorking();

    // The clock the slices are timed by; an empty one is the steady clock. Tests move a clock
    // of their own, so that where a slice ends depends on the work alone.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static void setClock(Clock clock);

private:
    static void runSlice();
    static void post();
};
