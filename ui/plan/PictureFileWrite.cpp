#include "ui/plan/PictureFileWrite.h"

#include "foundation/EventBoundary.h"
#include "foundation/Files.h"

#include <QCoreApplication>
#include <QImageWriter>
#include <QSaveFile>

namespace {

PictureFileWrite::Outcome writePng(const QImage& picture, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return PictureFileWrite::Outcome::FileFailed;
    QImageWriter writer(&file, "png");
    if (!writer.write(picture)) {
        // The encoder stops at the first write the file refuses, and says only that it stopped.
        const bool fileRefused = file.error() != QFileDevice::NoError || writer.error() == QImageWriter::DeviceError;
        file.cancelWriting();
        return fileRefused ? PictureFileWrite::Outcome::FileFailed : PictureFileWrite::Outcome::EncodingFailed;
    }
    return commitWhole(file) ? PictureFileWrite::Outcome::Written : PictureFileWrite::Outcome::FileFailed;
}

} // namespace

// Touched on the GUI thread only: the worker hands the outcome to the application object's
// event queue, whose call runs there.
struct PictureFileWrite::HandOver {
    Done done;
    bool ended = false;
};

PictureFileWrite::PictureFileWrite(const QImage& picture, const QString& path, Done done)
    : m_handOver(std::make_shared<HandOver>())
{
    m_handOver->done = std::move(done);
    m_worker = std::thread([picture, path, handOver = m_handOver] {
        const Outcome outcome = writePng(picture, path);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [outcome, handOver] {
                if (handOver->ended)
                    return;
                handOver->ended = true;
                // Taken out first: the call may end the write, and with it the hand-over.
                const Done done = std::move(handOver->done);
                EventBoundary::run("picture file write", [&] { done(outcome); });
            },
            Qt::QueuedConnection);
    });
}

PictureFileWrite::~PictureFileWrite()
{
    m_handOver->ended = true;
    m_handOver->done = nullptr;
    if (m_worker.joinable())
        m_worker.join();
}
