#pragma once

#include "foundation/EventBoundary.h"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// What worker threads make, handed over to the GUI thread: each result put posts a call of
// `deliver` on the GUI thread's event loop, through the event boundary as `where`, which takes
// one result, so that the event loop runs between them however many ended while the GUI thread
// was busy. The calls still queued when it ends are dropped: its owner keeps it for as long as
// its workers may put results, and may end it in `deliver`.
template <class Result>
class WorkerResults {
public:
    WorkerResults(const char* where, std::function<void()> deliver)
        : m_where(where), m_deliver(std::move(deliver)), m_receiver(std::make_unique<QObject>())
    {
    }

    // Any thread.
    void put(Result result)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended.push_back(std::move(result));
        post();
    }

    // The GUI thread: the first result put and not yet taken; none when none is left.
    std::optional<Result> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_posted = false;
        if (m_ended.empty())
            return std::nullopt;
        std::optional<Result> first(std::move(m_ended.front()));
        m_ended.pop_front();
        post();
        return first;
    }

private:
    // Under the mutex: posts a delivery unless one is on its way or nothing waits.
    void post()
    {
        if (m_posted || m_ended.empty())
            return;
        m_posted = true;
        // The call holds its own copies: `deliver` may end this object.
        QMetaObject::invokeMethod(
            m_receiver.get(), [where = m_where, deliver = m_deliver] { EventBoundary::run(where, deliver); },
            Qt::QueuedConnection);
    }

    const char* m_where;
    std::function<void()> m_deliver;
    std::mutex m_mutex;
    std::deque<Result> m_ended;
    bool m_posted = false;
    std::unique_ptr<QObject> m_receiver;
};
