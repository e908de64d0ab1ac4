#include "foundation/TickSlices.h"

#include "foundation/DeferredCallQueue.h"
#include "foundation/Log.h"

#include <algorithm>
#include <vector>

namespace {

struct Schedule {
    std::vector<TickSlices::Job*> jobs;
    bool posted = false;
    bool running = false;
    // When the last slice ended, in seconds of the clock; 0 when no job waited then.
    double lastEnd = 0;
    TickSlices::Clock clock;
};

Schedule& schedule()
{
    static Schedule instance;
    return instance;
}

double seconds()
{
    const Schedule& s = schedule();
    const auto now = s.clock ? s.clock() : std::chrono::steady_clock::now();
    return std::chrono::duration<double>(now.time_since_epoch()).count();
}

void leave(TickSlices::Job* job)
{
    Schedule& s = schedule();
    s.jobs.erase(std::remove(s.jobs.begin(), s.jobs.end(), job), s.jobs.end());
    // With nothing left to do the event loop's time is no measure for the next slice.
    if (s.jobs.empty())
        s.lastEnd = 0;
}

} // namespace

TickSlices::Job::~Job()
{
    leave(this);
}

void TickSlices::Job::start()
{
    Schedule& s = schedule();
    if (!isScheduled())
        s.jobs.push_back(this);
    // A slice under way takes the job in its turn; otherwise the next tick does.
    if (!s.running)
        post();
}

void TickSlices::Job::finish()
{
    leave(this);
    LogSummary summary(m_what);
    while (doUnit()) {
    }
}

void TickSlices::Job::stop()
{
    leave(this);
}

bool TickSlices::Job::isScheduled() const
{
    const std::vector<Job*>& jobs = schedule().jobs;
    return std::find(jobs.begin(), jobs.end(), this) != jobs.end();
}

bool TickSlices::isWorking()
{
    return !schedule().jobs.empty();
}

void TickSlices::setClock(Clock clock)
{
    schedule().clock = std::move(clock);
}

void TickSlices::runSlice()
{
    Schedule& s = schedule();
    s.posted = false;
    // A slice that spins an event loop reaching the tick runs no second one inside it.
    if (s.running)
        return;
    const double start = seconds();
    const double budget =
        s.lastEnd == 0 ? kLeastSeconds : std::clamp(start - s.lastEnd, kLeastSeconds, kLongestSeconds);
    // Posted again even when a unit throws: the rest must not wait for ever.
    struct Next {
        ~Next()
        {
            Schedule& s = schedule();
            s.running = false;
            if (!s.jobs.empty())
                s.lastEnd = seconds();
            post();
        }
    } next;
    s.running = true;
    std::size_t units = 0;
    while (!s.jobs.empty()) {
        Job* job = s.jobs.front();
        // Each of a million objects whose model is missing would otherwise be a line of its own.
        LogSummary summary(job->m_what);
        bool more = true;
        // A unit may end the job, stop it or finish it: it is run only while it leads the
        // schedule.
        while (!s.jobs.empty() && s.jobs.front() == job && (more = job->doUnit())) {
            ++units;
            const double spent = seconds() - start;
            if ((units >= kLeastUnits && spent >= budget) || spent >= kLongestSeconds)
                return;
        }
        if (!more)
            leave(job);
    }
}

void TickSlices::post()
{
    Schedule& s = schedule();
    if (s.posted || s.jobs.empty())
        return;
    s.posted = true;
    DeferredCallQueue::post(&TickSlices::runSlice);
}
