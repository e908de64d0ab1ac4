#pragma once

#include <cstddef>

// Work too long for one step of the GUI thread, such as the views' part of a design just read,
// done a slice per application tick so that the event loop runs between the slices however
// much there is. The jobs waiting share each slice, the one scheduled first first. A slice does
// at least kLeastUnits units of work, and more until it has taken kLeastSeconds or as long as
// the event loop took since the slice before (the frames that show what is done so far), but
// never longer than kLongestSeconds: a small design is done at once, and the work takes at
// least about half of the time until it is done. GUI thread only.
class TickSlices {
public:
    static constexpr std::size_t kLeastUnits = 256;
    static constexpr double kLeastSeconds = 0.1;
    static constexpr double kLongestSeconds = 2.0;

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

        // Joins the schedule, and runs a slice now unless one is running.
        void start();
        // Does all the work left at once, for what needs all of it done.
        void finish();
        bool isScheduled() const;

    private:
        friend class TickSlices;
        const char* m_what;
    };

    // Whether any job waits for its slices.
    static bool isWorking();

private:
    static void runSlice();
    static void post();
};
