/*
 * Each ask queues a job stamped with the current generation; the job puts its picture into
 * m_ended, and handOver passes it to m_deliver on the GUI thread. dropAll moves the generation on,
 * so jobs and pictures with an older stamp fall away.
 */
#include "document/symbols/SymbolPictureWork.h"

#include <QRunnable>

SymbolPictureWork::SymbolPictureWork(const char* where, int workers, Deliver deliver)
    : m_deliver(std::move(deliver)), m_ended(where, [this] { handOver(); })
{
    m_workers.setMaxThreadCount(workers);
}

SymbolPictureWork::~SymbolPictureWork()
{
    dropAll();
    m_workers.waitForDone();
}

std::uint64_t SymbolPictureWork::ask(Make make)
{
    const std::uint64_t request = ++m_lastRequest;
    const std::uint64_t generation = m_generation;
    m_workers.start(QRunnable::create([this, request, generation, make = std::move(make)] {
        const auto current = [&] { return generation == m_generation; };
        if (!current())
            return;
        std::optional<Picture> picture = make(current);
        if (!picture)
            return;
        if (!picture->image.isNull())
            ++m_made;
        m_ended.put({request, generation, std::move(*picture)});
    }));
    return request;
}

void SymbolPictureWork::dropAll()
{
    ++m_generation;
    m_workers.clear();
}

void SymbolPictureWork::finish()
{
    m_workers.waitForDone();
    while (handOver()) {
    }
}

bool SymbolPictureWork::handOver()
{
    std::optional<Made> made = m_ended.take();
    if (!made)
        return false;
    // A picture put before dropAll may still wait in m_ended, so its stamp is compared again here.
    if (made->generation == m_generation)
        m_deliver(made->request, std::move(made->picture));
    // True for a stale picture too, so that finish goes on to those behind it.
    return true;
}
