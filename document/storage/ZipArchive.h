#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QMap>
#include <QString>
#include <vector>

// One entry held in memory: its path inside the archive (forward slashes, as stored) and
// its uncompressed bytes. An entry name is data, never a file path of this machine.
struct ZipEntry
{
    QString name;
    QByteArray data;
};

// How much an archive may unpack to. Archives come from outside (design files, downloads),
// so a header's declared sizes are never trusted beyond these bounds: they are checked, all
// of them, before anything is inflated, and the data must then match them exactly.
struct ZipLimits
{
    qint64 maxEntrySize = qint64(512) * 1024 * 1024;
    qint64 maxTotalSize = qint64(1024) * 1024 * 1024;
    // An entry that unpacks beyond ratioFreeSize may be at most maxRatio times its compressed
    // size: real textures, models and designs stay far below, zip bombs far above.
    qint64 maxRatio = 1000;
    qint64 ratioFreeSize = qint64(4) * 1024 * 1024;
    // Tighter limits for the entries of these exact names.
    QMap<QString, qint64> maxSizeByName;
    // The entries whose names begin with groupPrefix may unpack to at most maxGroupSize
    // together; no such bound while the prefix is empty.
    QString groupPrefix;
    qint64 maxGroupSize = 0;
};

// The entries of a zip archive, all in memory: read at once from a file or bytes, or built
// with addEntry and written at once. A plain value, used on one thread. No archive holds two
// entries of one name: whoever looks an entry up by its name must find the entry whoever reads
// them in order finds, so reading refuses such an archive as damaged, and writing never makes
// one.
class ZipArchive
{
public:
    ZipArchive() = default;
    // Reads every entry of the zip file at the path. A file that is missing, unreadable, no
    // regular file (a pipe would block the reader), not a zip, damaged (bad data, checksum
    // mismatch, entries that overlap or are out of order, two entries whose names read as one,
    // however their bytes differ) or beyond the limits gives an archive
    // without entries and an errorString() saying why (minizip gives that for an archive
    // without entries too).
    explicit ZipArchive(const QString& path, const ZipLimits& limits = {});
    // The same from the bytes of a zip archive.
    static ZipArchive fromData(const QByteArray& zipBytes, const ZipLimits& limits = {});
    // The same from an open, seekable device, read from its start.
    static ZipArchive fromDevice(QIODevice& device, const ZipLimits& limits = {});
    // The archive that toData() just made of these entries, read as the constructors read an
    // archive, every limit applied to its directory, but with the entries' data taken as given
    // instead of inflated again: a writer's check of what it is about to write. The directory
    // must list exactly the entries' names and sizes, in order.
    static ZipArchive fromWritten(const QByteArray& zipBytes, std::vector<ZipEntry> entries,
                                  const ZipLimits& limits = {});

    // In archive order when read, in addEntry order when built.
    const std::vector<ZipEntry>& entries() const { return m_entries; }
    // The bytes of the read entry of that exact name, or an empty array when no read entry
    // has it. Entries added with addEntry are not looked up.
    QByteArray entryData(const QString& name) const;
    // The same bytes moved out of the archive, which then holds that entry empty: the
    // caller gets them unshared, to change in place without a copy.
    QByteArray takeEntryData(const QString& name);
    bool hasEntry(const QString& name) const { return m_index.contains(name); }

    // Appends an entry to be written; an equal name makes the archive one that cannot be
    // written.
    void addEntry(const QString& name, const QByteArray& data);
    // Moves every entry out, leaving the archive without entries.
    std::vector<ZipEntry> takeEntries();
    // The local time the written entries are dated with; without one, the time of writing.
    // Zip dates run from 1980 to 2107 in steps of two seconds; a time outside is dated with
    // the nearer end.
    void setEntryTime(const QDateTime& time) { m_entryTime = time; }

    // Why reading failed; empty after a successful read and for a built archive.
    QString errorString() const { return m_error; }
    // Whether reading failed because memory ran out as an entry was unpacked.
    bool ranOutOfMemory() const { return m_outOfMemory; }
    // Whether reading failed because the group of the limits would unpack beyond its bound.
    bool groupTooLarge() const { return m_groupTooLarge; }
    // Whether reading failed because an entry the limits bound by its name (maxSizeByName)
    // would unpack beyond that bound.
    bool namedEntryTooLarge() const { return m_namedEntryTooLarge; }

    // Deflates every entry, in order, into a new archive. Returns an empty array when the
    // entries cannot be written (a name longer than the format allows, containing a NUL
    // character or given twice, or sizes beyond the limits, which reading would refuse).
    QByteArray toData() const;
    // Writes the archive to the path, replacing the file only once all of it is written; false
    // (and the file untouched) when it cannot be written.
    bool save(const QString& path) const;

private:
    struct DirectoryEntry;
    void read(QIODevice& device);
    bool readDirectory(void* zip, qint64 archiveSize, std::vector<DirectoryEntry>& directory);
    bool readEntry(void* zip, const DirectoryEntry& declared, qint64& dataEnd);
    bool write(QIODevice& device) const;
    void fail(const QString& why);

    std::vector<ZipEntry> m_entries;
    QMap<QString, int> m_index;
    ZipLimits m_limits;
    QString m_error;
    bool m_groupTooLarge = false;
    bool m_namedEntryTooLarge = false;
    bool m_outOfMemory = false;
    QDateTime m_entryTime;
};
