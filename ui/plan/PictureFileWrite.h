#pragma once

#include "foundation/WorkerResults.h"

#include <QImage>
#include <QString>

#include <functional>
#include <thread>

// A picture written as PNG on a worker thread, which encoding a large one keeps busy for
// seconds, through a temporary file that replaces the file only once the whole picture is in
// it. `done` is told what came of it on the GUI thread, as an entry of its own from the event
// loop. Ending the write before then waits for the worker and tells nothing; `done` may end
// it. Made and ended on the GUI thread, with an application object.
class PictureFileWrite {
public:
    enum class Outcome {
        Written,
        // The file could not be made, written or put in place: the old one is as it was.
        FileFailed,
        // The picture could not be encoded (its memory ran out); nothing was put in place.
        EncodingFailed,
    };
    using Done = std::function<void(Outcome)>;

    PictureFileWrite(const QImage& picture, const QString& path, Done done);
    ~PictureFileWrite();
    PictureFileWrite(const PictureFileWrite&) = delete;
    PictureFileWrite& operator=(const PictureFileWrite&) = delete;

private:
    void handOver();

    Done m_done;
    WorkerResults<Outcome> m_outcome{"picture file write", [this] { handOver(); }};
    std::thread m_worker;
};
