/*
 * Encodes a picture to PNG on a worker thread and hands the outcome back: the worker puts it into
 * m_outcome, whose callback handOver takes it and calls `done`.
 */
#include "ui/plan/PictureFileWrite.h"

#include "foundation/Files.h"

#include <QImageWriter>
#include <QSaveFile>

#include <optional>
#include <utility>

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
        // Drops the temporary file, so a file already at the path keeps its content.
        file.cancelWriting();
        return fileRefused ? PictureFileWrite::Outcome::FileFailed : PictureFileWrite::Outcome::EncodingFailed;
    }
    return commitWhole(file) ? PictureFileWrite::Outcome::Written : PictureFileWrite::Outcome::FileFailed;
}

} // namespace

PictureFileWrite::PictureFileWrite(const QImage& picture, const QString& path, Done done) : m_done(std::move(done))
{
    // The lambda copies picture and path, since the caller's references may end before the worker
    // does.
    m_worker = std::thread([this, picture, path] { m_outcome.put(writePng(picture, path)); });
}

PictureFileWrite::~PictureFileWrite()
{
    // The worker still uses m_outcome, and destroying a joinable std::thread ends the program.
    if (m_worker.joinable())
        m_worker.join();
}

void PictureFileWrite::handOver()
{
    const std::optional<Outcome> outcome = m_outcome.take();
    if (!outcome)
        return;
    // Taken out first: the call may end the write.
    const Done done = std::exchange(m_done, nullptr);
    done(*outcome);
}
