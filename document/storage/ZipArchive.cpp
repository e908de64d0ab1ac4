#include "document/storage/ZipArchive.h"

#include "document/storage/ZipDeviceIo.h"
#include "foundation/Files.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <limits>
#include <new>
#include <utility>
#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace {

// Entries are inflated straight into their buffer, which grows by this much per call.
constexpr int ReadChunk = 1024 * 1024;
// Deflated textures and models unpack to a few times their size, design text to 10 to 20
// times (copies of one entity stacked, up to 80): a buffer that must grow on the way is
// copied, and the fresh memory of each copy is filled page by page.
constexpr qint64 OrdinaryRatio = 20;
// The largest QByteArray Qt 5 can hold, with room for its header.
constexpr qint64 MaxByteArraySize = std::numeric_limits<int>::max() - 4096;
// The zip format stores name lengths in 16 bits.
constexpr int MaxNameBytes = 0xffff;

// The zip form of a local time: whole fields, the year counted from 1980 by minizip.
tm_zip zipDate(const QDateTime& time)
{
    static const QDateTime first(QDate(1980, 1, 1), QTime(0, 0));
    static const QDateTime last(QDate(2107, 12, 31), QTime(23, 59, 58));
    const QDateTime within = qBound(first, time, last);
    const QDate date = within.date();
    const QTime clock = within.time();
    tm_zip zip{};
    zip.tm_sec = static_cast<uInt>(clock.second());
    zip.tm_min = static_cast<uInt>(clock.minute());
    zip.tm_hour = static_cast<uInt>(clock.hour());
    zip.tm_mday = static_cast<uInt>(date.day());
    zip.tm_mon = static_cast<uInt>(date.month() - 1);
    zip.tm_year = static_cast<uInt>(date.year());
    return zip;
}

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

// What the central directory declares of one entry, all checked before anything is inflated.
struct ZipArchive::DirectoryEntry
{
    QString name;
    int nameBytes;
    qint64 size;
    qint64 compressedSize;
};

ZipArchive::ZipArchive(const QString& path, const ZipLimits& limits)
    : m_limits(limits)
{
    QFile file;
    QString why;
    if (!openRegularFile(file, path, QIODevice::Unbuffered, &why)) {
        fail(QStringLiteral("cannot open %1: %2").arg(path, why));
        return;
    }
    read(file);
}

ZipArchive ZipArchive::fromData(const QByteArray& zipBytes, const ZipLimits& limits)
{
    QBuffer buffer;
    buffer.setData(zipBytes);
    buffer.open(QIODevice::ReadOnly);
    return fromDevice(buffer, limits);
}

ZipArchive ZipArchive::fromDevice(QIODevice& device, const ZipLimits& limits)
{
    ZipArchive archive;
    archive.m_limits = limits;
    archive.read(device);
    return archive;
}

ZipArchive ZipArchive::fromWritten(const QByteArray& zipBytes, std::vector<ZipEntry> entries, const ZipLimits& limits)
{
    ZipArchive archive;
    archive.m_limits = limits;
    QBuffer buffer;
    buffer.setData(zipBytes);
    buffer.open(QIODevice::ReadOnly);
    ZipDeviceIo io(buffer);
    UnzipHandle zip{unzOpen2_64("", io.functions())};
    if (!zip.file) {
        archive.fail(QStringLiteral("not a zip archive, or one without entries"));
        return archive;
    }
    std::vector<DirectoryEntry> directory;
    if (!archive.readDirectory(zip.file, buffer.size(), directory))
        return archive;
    bool same = directory.size() == entries.size();
    for (std::size_t i = 0; same && i < entries.size(); ++i)
        same = directory[i].name == entries[i].name && directory[i].size == entries[i].data.size();
    if (!same) {
        archive.fail(QStringLiteral("the archive does not list the entries it was written from"));
        return archive;
    }
    for (ZipEntry& entry : entries) {
        archive.m_index.insert(entry.name, static_cast<int>(archive.m_entries.size()));
        archive.m_entries.push_back(std::move(entry));
    }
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

    std::vector<DirectoryEntry> directory;
    if (!readDirectory(zip.file, device.size(), directory))
        return;
    qint64 dataEnd = 0;
    int status = unzGoToFirstFile(zip.file);
    for (const DirectoryEntry& declared : directory) {
        if (status != UNZ_OK)
            return fail(QStringLiteral("damaged zip directory after %1 entries").arg(m_entries.size()));
        try {
            if (!readEntry(zip.file, declared, dataEnd))
                return;
        } catch (const std::bad_alloc&) {
            fail(QStringLiteral("not enough memory to unpack entry %1").arg(declared.name));
            m_outOfMemory = true;
            return;
        }
        status = unzGoToNextFile(zip.file);
    }
}

bool ZipArchive::readDirectory(void* zip, qint64 archiveSize, std::vector<DirectoryEntry>& directory)
{
    qint64 total = 0;
    qint64 groupTotal = 0;
    qint64 compressedTotal = 0;
    QSet<QString> names;
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        // The name's length first, so that no name is ever cut short.
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            fail(QStringLiteral("damaged entry %1").arg(directory.size()));
            return false;
        }
        QByteArray rawName(static_cast<int>(info.size_filename), '\0');
        if (unzGetCurrentFileInfo64(zip, &info, rawName.data(), info.size_filename, nullptr, 0, nullptr, 0)
            != UNZ_OK) {
            fail(QStringLiteral("damaged entry %1").arg(directory.size()));
            return false;
        }
        const QString name = QString::fromUtf8(rawName);
        const qint64 byName = m_limits.maxSizeByName.value(name, MaxByteArraySize);
        const qint64 limit = qMin(qMin(m_limits.maxEntrySize, MaxByteArraySize), byName);
        if (info.uncompressed_size > static_cast<ZPOS64_T>(limit)) {
            fail(QStringLiteral("entry %1 is too large").arg(name));
            m_namedEntryTooLarge =
                m_limits.maxSizeByName.contains(name) && info.uncompressed_size > static_cast<ZPOS64_T>(byName);
            return false;
        }
        const auto size = static_cast<qint64>(info.uncompressed_size);
        // Sizes beyond the archive's own are caught by the sum below.
        const auto compressedSize = static_cast<qint64>(qMin<ZPOS64_T>(info.compressed_size, archiveSize + 1));
        if (size > m_limits.ratioFreeSize && size / m_limits.maxRatio > compressedSize) {
            fail(QStringLiteral("entry %1 unpacks to more than %2 times its size").arg(name).arg(m_limits.maxRatio));
            return false;
        }
        total += size + rawName.size();
        if (total > m_limits.maxTotalSize) {
            fail(QStringLiteral("archive unpacks beyond %1 bytes").arg(m_limits.maxTotalSize));
            return false;
        }
        if (!m_limits.groupPrefix.isEmpty() && name.startsWith(m_limits.groupPrefix)) {
            groupTotal += size;
            if (groupTotal > m_limits.maxGroupSize) {
                fail(QStringLiteral("the entries under %1 unpack beyond %2 bytes")
                         .arg(m_limits.groupPrefix)
                         .arg(m_limits.maxGroupSize));
                m_groupTooLarge = true;
                return false;
            }
        }
        // Entries that share their data (a directory pointing many times at one entry) would
        // each be inflated in full; honest entries fit side by side in the archive.
        compressedTotal += compressedSize;
        if (compressedTotal > archiveSize) {
            fail(QStringLiteral("entries overlap or extend beyond the archive (entry %1)").arg(name));
            return false;
        }
        // Names are compared as they are read, cut at a NUL and with bytes that are no UTF-8
        // replaced: two raw names that read alike are one name twice.
        if (names.contains(name)) {
            fail(QStringLiteral("entry %1 appears twice").arg(name));
            return false;
        }
        names.insert(name);
        directory.push_back({name, rawName.size(), size, compressedSize});
        status = unzGoToNextFile(zip);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        fail(QStringLiteral("damaged zip directory after %1 entries").arg(directory.size()));
        return false;
    }
    return true;
}

bool ZipArchive::readEntry(void* zip, const DirectoryEntry& declared, qint64& dataEnd)
{
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        fail(QStringLiteral("cannot open entry %1").arg(declared.name));
        return false;
    }
    // Each entry's data must follow the one before, past its own local header (30 bytes and
    // the name): anything else overlaps another entry or is out of order.
    const auto dataStart = static_cast<qint64>(unzGetCurrentFileZStreamPos64(zip));
    if (dataStart < dataEnd + 30 + declared.nameBytes) {
        unzCloseCurrentFile(zip);
        fail(QStringLiteral("entry %1 overlaps another or is out of order").arg(declared.name));
        return false;
    }
    dataEnd = dataStart + declared.compressedSize;

    // The buffer grows with what is inflated; the declared size is only a bound and a check.
    // It starts at what the compressed bytes really present would fill at an ordinary ratio.
    ZipEntry entry{declared.name, {}};
    entry.data.reserve(static_cast<int>(qMin(declared.size, declared.compressedSize * OrdinaryRatio + ReadChunk)));
    int n = 1;
    while (n > 0 && entry.data.size() < declared.size) {
        const int got = entry.data.size();
        const int chunk = static_cast<int>(qMin<qint64>(ReadChunk, declared.size - got));
        entry.data.resize(got + chunk);
        n = unzReadCurrentFile(zip, entry.data.data() + got, static_cast<unsigned>(chunk));
        entry.data.resize(got + qMax(n, 0));
    }
    const int closed = unzCloseCurrentFile(zip);
    if (n < 0 || entry.data.size() != declared.size) {
        fail(QStringLiteral("entry %1 is damaged").arg(entry.name));
        return false;
    }
    if (closed != UNZ_OK) {
        fail(QStringLiteral("entry %1 fails its checksum").arg(entry.name));
        return false;
    }
    m_index.insert(entry.name, static_cast<int>(m_entries.size()));
    m_entries.push_back(std::move(entry));
    return true;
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

std::vector<ZipEntry> ZipArchive::takeEntries()
{
    m_index.clear();
    return std::exchange(m_entries, {});
}

bool ZipArchive::write(QIODevice& device) const
{
    qint64 total = 0;
    QSet<QString> names;
    for (const ZipEntry& entry : m_entries) {
        total += entry.data.size();
        if (entry.data.size() > m_limits.maxEntrySize || total > m_limits.maxTotalSize || names.contains(entry.name))
            return false;
        names.insert(entry.name);
    }

    ZipDeviceIo io(device, MaxByteArraySize);
    zipFile zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, io.functions());
    if (!zip)
        return false;
    zip_fileinfo info {};
    info.tmz_date = zipDate(m_entryTime.isValid() ? m_entryTime : QDateTime::currentDateTime());
    bool ok = true;
    for (const ZipEntry& entry : m_entries) {
        const QByteArray name = entry.name.toUtf8();
        if (name.size() > MaxNameBytes || name.contains('\0')) {
            ok = false;
            break;
        }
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
    return commitWhole(file);
}
