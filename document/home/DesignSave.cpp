#include "document/home/DesignSave.h"

#include "document/home/DesignFile.h"
#include "document/home/DesignSaveTime.h"
#include "document/home/HomeDocument.h"
#include "document/storage/EmbedFile.h"
#include "document/storage/ZipArchive.h"
#include "foundation/CommandManager.h"
#include "foundation/Digest.h"
#include "foundation/EventBoundary.h"
#include "foundation/Files.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/Log.h"

// The printer has an unused parameter that -Wextra reports.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <rapidxml_print.hpp>
#pragma GCC diagnostic pop

#include <QCoreApplication>
#include <QDateTime>
#include <zlib.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <new>
#include <string>
#include <string_view>

// What the worker takes: nothing of it is the GUI thread's any more.
struct DesignSave::Written {
    QString path;
    // "main.xml" with its entities section empty, and the entities' lines to go in it. Printed
    // a character at a time: a standard string takes each inline, a QByteArray in a call.
    std::string outline;
    std::string entities;
    std::vector<ZipEntry> files;
    // The times of the contents saved before, which the save adds its own to.
    DesignSaveTime saveTime;
    DesignFile::Context context;
};

// Touched on the GUI thread only: the worker hands the outcome to the application object's
// event queue, whose call runs there.
struct DesignSave::HandOver {
    std::function<void(const Outcome&)> finish;
};

namespace {

bool isWritten(const HomeEntityBase* entity)
{
    return entity->isAlive() && !entity->isPreview();
}

// The whole of "main.xml": the entities' lines in their section of the outline.
QByteArray mainText(const std::string& outline, const std::string& entities)
{
    static const std::string_view empty("\n\t<entities/>\n");
    const std::size_t at = outline.find(empty);
    if (entities.empty() || at == std::string::npos)
        return QByteArray(outline.data(), int(outline.size()));
    const std::string_view start("\n\t<entities>\n");
    const std::string_view end("\t</entities>\n");
    QByteArray text;
    text.reserve(int(outline.size() - empty.size() + start.size() + entities.size() + end.size()));
    text.append(outline.data(), int(at))
        .append(start.data(), int(start.size()))
        .append(entities.data(), int(entities.size()))
        .append(end.data(), int(end.size()));
    text.append(outline.data() + at + empty.size(), int(outline.size() - at - empty.size()));
    return text;
}

// The worker's part: the archive made, read back as an open reads it, and written.
DesignSave::Outcome writeFile(DesignSave::Written& written)
{
    DesignSave::Outcome outcome;
    const QByteArray localPath = written.path.toLocal8Bit();
    try {
        ZipArchive archive;
        {
            const QByteArray text = mainText(written.outline, written.entities);
            written.outline = written.entities = std::string();
            archive.addEntry(QString::fromLatin1(DesignFile::kMainEntry), text);
        }
        for (const ZipEntry& file : written.files)
            archive.addEntry(file.name, file.data);
        written.files.clear();
        // The embedded files are named by their digests: with the text they fix the content.
        // The text's CRC and length tell a content saved before: a cryptographic digest of a
        // large text would cost a good part of the save, and a rare match of another content
        // would only date its entries with an earlier save of this run.
        const QByteArray& mainXml = archive.entries().front().data;
        QByteArray content = QByteArray::number(qulonglong(mainXml.size())) + ':'
                             + QByteArray::number(qulonglong(crc32(0L, reinterpret_cast<const Bytef*>(mainXml.constData()),
                                                                   static_cast<uInt>(mainXml.size()))))
                             + '\0';
        for (const ZipEntry& entry : archive.entries())
            content += entry.name.toUtf8() + '\0';
        archive.setEntryTime(written.saveTime.stamp(md5(content), QDateTime::currentDateTime()));
        const QByteArray bytes = archive.toData();
        // A file the open would refuse is no save: the one there stays. The text is checked
        // where it lies, shared with nothing, rather than inflated again.
        const DesignLimit limit =
            bytes.isEmpty() ? DesignLimit::Document
                            : designLimitOf(DesignFile(bytes, archive.takeEntries(), written.path, written.context));
        if (limit != DesignLimit::None) {
            writeLog("design file: %s not written: an open would refuse it; the file there is unchanged",
                     localPath.constData());
            outcome.refused = limit;
            return outcome;
        }
        if (!writeFileBytes(bytes, written.path)) {
            writeLog("design file: could not write %s; the file there is unchanged", localPath.constData());
            return outcome;
        }
        outcome.written = true;
    } catch (const std::bad_alloc&) {
        writeLog("design file: %s not written: memory ran out; the file there is unchanged", localPath.constData());
        outcome.outOfMemory = true;
    }
    return outcome;
}

} // namespace

DesignSave::DesignSave(HomeDocument& document, const QString& path, Done done)
    : TickSlices::Job("design save"), m_document(document), m_path(path), m_done(std::move(done)),
      m_handOver(std::make_shared<HandOver>())
{
}

DesignSave::~DesignSave()
{
    m_handOver->finish = nullptr;
    if (m_worker.joinable())
        m_worker.join();
}

bool DesignSave::doUnit()
{
    if (m_stage == Stage::Writing || m_stage == Stage::Ended)
        return false;
    try {
        step();
    } catch (const std::bad_alloc&) {
        writeLog("design file: %s not written: memory ran out; the file there is unchanged",
                 m_path.toLocal8Bit().constData());
        Outcome outOfMemory;
        outOfMemory.outOfMemory = true;
        handOver(outOfMemory);
    }
    return true;
}

bool DesignSave::designChanged() const
{
    if (const ICommandManager* commands = ICommandManager::service(); commands && commands->changeCount() != m_changeCount)
        return true;
    return std::any_of(m_entities.begin(), m_entities.end(), [](const WeakRef<EntityBase>& entity) { return !entity; });
}

void DesignSave::step()
{
    switch (m_stage) {
    case Stage::Numbering: {
        m_document.numberForSave();
        m_entities.reserve(m_document.entities().size());
        for (HomeEntityBase* entity : m_document.entities())
            m_entities.emplace_back(entity);
        if (const ICommandManager* commands = ICommandManager::service())
            m_changeCount = commands->changeCount();
        m_written = std::make_unique<Written>();
        m_written->path = m_path;
        m_stage = Stage::Entities;
        return;
    }
    case Stage::Entities: {
        if (m_next == m_entities.size()) {
            m_stage = Stage::Outline;
            return;
        }
        const auto* entity = static_cast<HomeEntityBase*>(m_entities[m_next++].get());
        if (entity && isWritten(entity)) {
            // As the whole text prints it: a line of its own at its depth.
            rapidxml::xml_document<> scratch;
            const rapidxml::xml_node<>* element = const_cast<HomeEntityBase*>(entity)->saveXml(scratch);
            rapidxml::internal::print_node(std::back_inserter(m_written->entities), element, 0, 2);
        }
        return;
    }
    case Stage::Outline: {
        if (designChanged()) {
            writeLog("design file: %s not written: the design changed while it was written",
                     m_path.toLocal8Bit().constData());
            handOver({});
            return;
        }
        rapidxml::xml_document<> outline;
        m_document.writeMainXml(outline, false);
        rapidxml::print(std::back_inserter(m_written->outline), outline);
        ZipArchive files;
        EmbedFileManager::instance().saveToZip(files);
        m_written->files = files.takeEntries();
        m_written->saveTime = m_document.m_saveTime;
        m_written->context = DesignFile::Context::ofProgram();
        m_stage = Stage::Writing;
        stop();
        if (!m_here)
            startWorker();
        return;
    }
    case Stage::Writing:
    case Stage::Ended:
        return;
    }
}

void DesignSave::startWorker()
{
    m_handOver->finish = [this](const Outcome& outcome) { handOver(outcome); };
    m_worker = std::thread([handOver = m_handOver, written = m_written.get()] {
        const Outcome outcome = writeFile(*written);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [handOver, outcome] {
                if (!handOver->finish)
                    return;
                // Taken out first: the call may end the save, and with it the hand-over.
                const auto finish = std::move(handOver->finish);
                handOver->finish = nullptr;
                EventBoundary::run("design save", [&] { finish(outcome); });
            },
            Qt::QueuedConnection);
    });
}

void DesignSave::handOver(const Outcome& outcome)
{
    if (m_stage == Stage::Ended)
        return;
    m_stage = Stage::Ended;
    stop();
    if (m_worker.joinable())
        m_worker.join();
    if (outcome.written)
        m_document.m_saveTime = m_written->saveTime;
    m_written.reset();
    const Done done = std::move(m_done);
    if (done)
        done(outcome);
}

void DesignSave::saveHere()
{
    m_here = true;
    finish();
    if (m_stage == Stage::Writing)
        handOver(writeFile(*m_written));
}
