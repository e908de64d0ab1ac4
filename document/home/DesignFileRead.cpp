#include "document/home/DesignFileRead.h"

#include "document/home/DesignFile.h"
#include "foundation/EventBoundary.h"
#include "foundation/Log.h"

#include <QCoreApplication>

#include <exception>
#include <new>

// Touched on the GUI thread only: the worker hands the file to the application object's
// event queue, whose call runs there.
struct DesignFileRead::HandOver {
    Done done;
    bool ended = false;
};

namespace {

// The file read, or, when reading it threw, a file refused for why, once what the read had
// taken is given back; null when not even that can be made.
std::unique_ptr<DesignFile> readOrRefuse(const QString& path, const DesignFile::Context& context)
{
    DesignFile::Refusal why = DesignFile::Refusal::Unreadable;
    try {
        return std::make_unique<DesignFile>(path, context);
    } catch (const std::bad_alloc&) {
        writeLog("design file: %s not read: memory ran out", path.toLocal8Bit().constData());
        why = DesignFile::Refusal::OutOfMemory;
    } catch (const std::exception& e) {
        writeLog("design file: %s not read: %s", path.toLocal8Bit().constData(), e.what());
    }
    try {
        return DesignFile::refused(why);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

DesignFileRead::DesignFileRead(const QString& path, Done done) : m_handOver(std::make_shared<HandOver>())
{
    m_handOver->done = std::move(done);
    // Taken here, on the GUI thread: the worker asks nothing of the GUI thread's state.
    m_worker = std::thread([path, handOver = m_handOver, context = DesignFile::Context::ofProgram()] {
        // Shared only to cross the event queue, which copies what it carries.
        auto file = std::make_shared<std::unique_ptr<DesignFile>>(readOrRefuse(path, context));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [file, handOver] {
                if (handOver->ended)
                    return;
                handOver->ended = true;
                // Taken out first: the call may end the read, and with it the hand-over.
                const Done done = std::move(handOver->done);
                EventBoundary::run("design file read", [&] { done(std::move(*file)); });
            },
            Qt::QueuedConnection);
    });
}

DesignFileRead::~DesignFileRead()
{
    m_handOver->ended = true;
    m_handOver->done = nullptr;
    if (m_worker.joinable())
        m_worker.join();
}

bool DesignFileRead::isReading() const
{
    return !m_handOver->ended;
}
