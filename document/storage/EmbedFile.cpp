#include "document/storage/EmbedFile.h"

#include "document/storage/EmbedEntryName.h"
#include "document/storage/EmbedFileMirror.h"
#include "document/storage/ZipArchive.h"
#include "foundation/Digest.h"
#include "foundation/Log.h"

#include <algorithm>
#include <climits>

namespace {
const QString kPrefix = QString::fromLatin1(EmbedFileManager::kEntryPrefix);
// Hex digits of an MD5 digest, before the dot and extension of an embedded file's name.
constexpr int kDigestLength = 32;
}

EmbedFile::EmbedFile(const QString& n, const QByteArray& d) : name(n), data(d) {}

EmbedFile::~EmbedFile()
{
    for (EmbedFileRef* ref = m_firstRef; ref;) {
        EmbedFileRef* next = ref->m_next;
        ref->file = nullptr;
        ref->m_previous = ref->m_next = nullptr;
        ref = next;
    }
}

std::shared_ptr<EmbedFileRef> EmbedFile::createRef()
{
    return std::shared_ptr<EmbedFileRef>(new EmbedFileRef(this), [](EmbedFileRef* ref) { delete ref; });
}

EmbedFileRef::EmbedFileRef(EmbedFile* f) : file(f), m_next(f->m_firstRef)
{
    if (m_next)
        m_next->m_previous = this;
    file->m_firstRef = this;
    ++file->m_refCount;
}

EmbedFileRef::~EmbedFileRef()
{
    if (!file)
        return;
    (m_previous ? m_previous->m_next : file->m_firstRef) = m_next;
    if (m_next)
        m_next->m_previous = m_previous;
    --file->m_refCount;
}

QString embedFileName(const QByteArray& bytes, const QString& extension)
{
    return embedFileNameOfDigest(md5(bytes), extension);
}

QString embedFileNameOfDigest(const QByteArray& digest, const QString& extension)
{
    return QString::fromLatin1(digest.toHex()) + QLatin1Char('.') + extension;
}

EmbedFileManager& EmbedFileManager::instance()
{
    static EmbedFileManager* manager = new EmbedFileManager;
    return *manager;
}

QString EmbedFileManager::addFile(const QByteArray& bytes, const QString& extension)
{
    const QString name = embedFileName(bytes, extension);
    // A name that opening a design would not accept would be saved and then lost on the
    // next open: refuse it now, while the caller can still say so.
    if (!isValidEmbedEntryName(kPrefix + name)) {
        writeLog("embedded file refused: extension \"%s\" is not 1 to 16 letters and digits",
                 extension.toUtf8().constData());
        return QString();
    }
    const EmbedFile* existing = findFile(name);
    // Two contents of one digest: the first must not silently stand in for the second.
    if (existing && existing->data != bytes) {
        writeLog("embedded file refused: its digest names %s, whose bytes differ", name.toUtf8().constData());
        return QString();
    }
    // A design beyond the bound could be saved but never opened again.
    if (!(existing && existing->isReferenced()) && !hasRoomFor(bytes.size())) {
        writeLog("embedded file refused: %d bytes would take the design's embedded files beyond %lld bytes",
                 bytes.size(), static_cast<long long>(kMaxTotalBytes));
        return QString();
    }
    if (!existing) {
        append(name, bytes);
        if (IEmbedFileMirror* mirror = embedFileMirror())
            mirror->appendFile(name, bytes);
    }
    return name;
}

bool EmbedFileManager::hasRoomFor(qint64 bytes) const
{
    qint64 inUse = 0;
    for (const EmbedFile* file : m_files) {
        if (file->isReferenced())
            inUse += file->data.size();
    }
    return inUse + bytes <= kMaxTotalBytes;
}

void EmbedFileManager::saveToZip(ZipArchive& archive) const
{
    for (const EmbedFile* file : m_files)
        if (file->isReferenced())
            archive.addEntry(kPrefix + file->name, file->data);
}

void EmbedFileManager::loadFromZip(const ZipArchive& archive)
{
    for (const ZipEntry& entry : archive.entries()) {
        const QString name = fileOfEntry(entry);
        if (!name.isEmpty())
            loadFile(name, entry.data);
    }
}

void EmbedFileManager::reserve(std::size_t more)
{
    const std::size_t files = m_files.size() + more;
    m_files.reserve(files);
    m_byName.reserve(int(std::min<std::size_t>(files, INT_MAX)));
    if (IEmbedFileMirror* mirror = embedFileMirror())
        mirror->reserve(files);
}

QString EmbedFileManager::fileOfEntry(const ZipEntry& entry, const QByteArray& digest)
{
    if (!entry.name.startsWith(kPrefix))
        return QString();
    if (!isValidEmbedEntryName(entry.name)) {
        writeLog("embedded file skipped, unexpected entry name: %s",
                 entry.name.toUtf8().constData());
        return QString();
    }
    // The name is trusted only when it is the digest of the bytes: otherwise a later
    // import of the file it names would be given these bytes instead.
    const QString name = entry.name.mid(kPrefix.size());
    const QString extension = name.mid(kDigestLength + 1);
    if ((digest.isEmpty() ? embedFileName(entry.data, extension) : embedFileNameOfDigest(digest, extension)) != name) {
        writeLog("embedded file skipped, its bytes do not have the digest its name says: %s",
                 entry.name.toUtf8().constData());
        return QString();
    }
    return name;
}

void EmbedFileManager::loadFile(const QString& name, const QByteArray& data)
{
    // A file of the same name carries nothing new: its name is its content's digest.
    if (findFile(name))
        return;
    append(name, data);
    // Handed over as it comes: the engine finds it as soon as a model or material names it.
    if (IEmbedFileMirror* mirror = embedFileMirror())
        mirror->appendFile(name, data);
}

bool EmbedFileManager::removeLast()
{
    if (m_files.empty())
        return false;
    const std::unique_ptr<EmbedFile> file(m_files.back());
    m_files.pop_back();
    m_byName.remove(file->name);
    if (IEmbedFileMirror* mirror = embedFileMirror())
        mirror->removeFile(file->name);
    return true;
}

void EmbedFileManager::clear()
{
    if (IEmbedFileMirror* mirror = embedFileMirror())
        mirror->clear();
    for (EmbedFile* file : m_files)
        delete file;
    m_files.clear();
    m_byName.clear();
}

void EmbedFileManager::append(const QString& name, const QByteArray& data)
{
    m_files.push_back(new EmbedFile(name, data));
    m_byName.insert(name, m_files.back());
}
