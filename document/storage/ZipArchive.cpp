#include "document/storage/ZipArchive.h"

#include "document/storage/ZipDeviceIo.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <limits>
#include <utility>
#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace {

// Entries are inflated straight into their final buffer, this much per call.
constexpr unsigned ReadChunk = 16u * 1024 * 1024;
// The largest QByteArray Qt 5 can hold, with room for its header.
constexpr qint64 MaxByteArraySize = std::numeric_limits<int>::max() - 4096;
// The zip format stores name lengths in 16 bits.
constexpr int MaxNameBytes = 0xffff;

// Closes the archive however reading ends.
struct UnzipHandle
{
    unzFile file;
    ~UnzipHandle()
    {
        if (file)
            unzClose(file);
    }
};

} // namespace

ZipArchive::ZipArchive(const QString& path, const ZipLimits& limits)
    : m_limits(limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        fail(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
        return;
    }
    read(file);
}

ZipArchive ZipArchive::fromData(const QByteArray& zipBytes, const ZipLimits& limits)
{
    ZipArchive archive;
    archive.m_limits = limits;
    QBuffer buffer;
    buffer.setData(zipBytes);
    buffer.open(QIODevice::ReadOnly);
    archive.read(buffer);
    return archive;
}

void ZipArchive::fail(const QString& why)
{
    m_entries.clear();
    m_index.clear();
    m_error = why;
}

void ZipArchive::read(QIODevice& device)
{
    ZipDeviceIo io(device);
    UnzipHandle zip{unzOpen2_64("", io.functions())};
    // minizip also refuses an archive without entries; either way there is nothing to read.
    if (!zip.file)
        return fail(QStringLiteral("not a zip archive, or one without entries"));

    qint64 total = 0;
    int status = unzGoToFirstFile(zip.file);
    while (status == UNZ_OK) {
        // The name's length first, so that no name is ever cut short.
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip.file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return fail(QStringLiteral("damaged entry %1").arg(m_entries.size()));
        QByteArray rawName(static_cast<int>(info.size_filename), '\0');
        if (unzGetCurrentFileInfo64(zip.file, &info, rawName.data(), info.size_filename, nullptr, 0,
                                    nullptr, 0) != UNZ_OK)
            return fail(QStringLiteral("damaged entry %1").arg(m_entries.size()));
        ZipEntry entry{QString::fromUtf8(rawName), {}};

        // The declared size is only believed up to the limits; the data read must then match
        // it exactly and pass its checksum.
        const ZPOS64_T declared = info.uncompressed_size;
        if (declared > static_cast<ZPOS64_T>(qMin(m_limits.maxEntrySize, MaxByteArraySize)))
            return fail(QStringLiteral("entry %1 is too large").arg(entry.name));
        total += static_cast<qint64>(declared) + rawName.size();
        if (total > m_limits.maxTotalSize)
            return fail(QStringLiteral("archive unpacks beyond %1 bytes").arg(m_limits.maxTotalSize));

        if (unzOpenCurrentFile(zip.file) != UNZ_OK)
            return fail(QStringLiteral("cannot open entry %1").arg(entry.name));
        entry.data.resize(static_cast<int>(declared));
        qint64 got = 0;
        int n = 1;
        while (got < entry.data.size() && n > 0) {
            n = unzReadCurrentFile(zip.file, entry.data.data() + got,
                                   static_cast<unsigned>(qMin<qint64>(ReadChunk, entry.data.size() - got)));
            got += qMax(n, 0);
        }
        const int closed = unzCloseCurrentFile(zip.file);
        if (n < 0 || got != static_cast<qint64>(declared))
            return fail(QStringLiteral("entry %1 is damaged").arg(entry.name));
        if (closed != UNZ_OK)
            return fail(QStringLiteral("entry %1 fails its checksum").arg(entry.name));

        m_index.insert(entry.name, static_cast<int>(m_entries.size()));
        m_entries.push_back(std::move(entry));
        status = unzGoToNextFile(zip.file);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE)
        fail(QStringLiteral("damaged zip directory after %1 entries").arg(m_entries.size()));
}

QByteArray ZipArchive::entryData(const QString& name) const
{
    const auto it = m_index.constFind(name);
    return it == m_index.constEnd() ? QByteArray() : m_entries[static_cast<size_t>(*it)].data;
}

QByteArray ZipArchive::takeEntryData(const QString& name)
{
    const auto it = m_index.constFind(name);
    return it == m_index.constEnd() ? QByteArray() : std::exchange(m_entries[static_cast<size_t>(*it)].data, QByteArray());
}

void ZipArchive::addEntry(const QString& name, const QByteArray& data)
{
    m_entries.push_back({name, data});
}

bool ZipArchive::write(QIODevice& device) const
{
    qint64 total = 0;
    for (const ZipEntry& entry : m_entries) {
        total += entry.data.size();
        if (entry.data.size() > m_limits.maxEntrySize || total > m_limits.maxTotalSize)
            return false;
    }

    ZipDeviceIo io(device, MaxByteArraySize);
    zipFile zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, io.functions());
    if (!zip)
        return false;
    bool ok = true;
    for (const ZipEntry& entry : m_entries) {
        const QByteArray name = entry.name.toUtf8();
        if (name.size() > MaxNameBytes || name.contains('\0')) {
            ok = false;
            break;
        }
        zip_fileinfo info {};
        ok = zipOpenNewFileInZip(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                 Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK
            && zipWriteInFileInZip(zip, entry.data.constData(), static_cast<unsigned>(entry.data.size()))
                == ZIP_OK
            && zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok)
            break;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

QByteArray ZipArchive::toData() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return write(buffer) ? buffer.data() : QByteArray();
}

bool ZipArchive::save(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!write(file)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
