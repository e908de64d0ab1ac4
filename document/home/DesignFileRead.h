#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <thread>

class DesignFile;

// A ".homx" file read and checked (DesignFile) on a worker thread: inflating, parsing and
// weighing a large design, or one refused only once its last entity is counted, would hold
// the GUI thread for seconds. The worker touches nothing of the GUI thread's: what it weighs
// the file with (DesignFile::Context) is taken as the read is made. `done` is handed the file on
// the GUI thread, as an entry of its own from the event loop, once the worker has read it: a
// file refused as out of memory when memory ran out as it was read (null when not even that
// could be made), as unreadable when reading it failed otherwise. Ending the read before then
// waits for the worker, which a DesignFile cannot cut short, and hands over nothing; `done`
// may end it. Made and ended on the GUI thread, with an application object.
class DesignFileRead {
public:
    using Done = std::function<void(std::unique_ptr<DesignFile>)>;

    DesignFileRead(const QString& path, Done done);
    ~DesignFileRead();
    DesignFileRead(const DesignFileRead&) = delete;
    DesignFileRead& operator=(const DesignFileRead&) = delete;

    // Whether the file has not been handed over yet.
    bool isReading() const;

private:
    struct HandOver;
    std::shared_ptr<HandOver> m_handOver;
    std::thread m_worker;
};
