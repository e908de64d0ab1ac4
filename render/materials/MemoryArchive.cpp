/*
 * Serves files from a map of names to bytes, and keeps a registry that holds one such archive for
 * each name. list, listFileInfo and find all end in findFileInfo, the one scan of the map, while
 * open, exists and remove look a name up directly. The map has no lock of its own.
 */
#include "render/materials/MemoryArchive.h"

#include <OgreDataStream.h>
#include <OgreStringConverter.h>
#include <cstring>

namespace Ogre {

MemoryArchive::MemoryArchive(const String& name, const String& type, bool readOnly)
    : Archive(name, type)
{
    mReadOnly = readOnly;
}

void MemoryArchive::appendFile(const String& name, const QByteArray& bytes)
{
    mFiles.emplace(name, bytes);
}

void MemoryArchive::reserve(size_t files)
{
    mFiles.reserve(files);
}

void MemoryArchive::clear()
{
    mFiles.clear();
}

DataStreamPtr MemoryArchive::open(const String& filename, bool) const
{
    const auto file = mFiles.find(filename);
    if (file == mFiles.end())
        return DataStreamPtr();
    // The stream gets its own copy: the archive may be cleared while a loader still reads.
    const QByteArray& bytes = file->second;
    const size_t size = static_cast<size_t>(bytes.size());
    // The flags make the stream free its buffer when it closes and refuse writes.
    auto stream = std::make_shared<MemoryDataStream>(filename, size, true, true);
    // An empty file gives a valid stream of size 0, unlike an absent name, which gives null.
    if (size > 0)
        std::memcpy(stream->getPtr(), bytes.constData(), size);
    return stream;
}

DataStreamPtr MemoryArchive::create(const String& filename)
{
    mFiles.emplace(filename, QByteArray());
    return std::make_shared<MemoryDataStream>(filename, size_t(0), true, false);
}

void MemoryArchive::remove(const String& filename)
{
    mFiles.erase(filename);
}

FileInfo MemoryArchive::infoOf(const String& name, const QByteArray& bytes) const
{
    const size_t size = static_cast<size_t>(bytes.size());
    // Names are flat, so the path is empty and the base name is the whole name. Nothing is
    // compressed: a file of 10 bytes reports 10 for both sizes.
    return FileInfo{this, name, String(), name, size, size};
}

StringVectorPtr MemoryArchive::list(bool recursive, bool dirs) const
{
    return find("*", recursive, dirs);
}

FileInfoListPtr MemoryArchive::listFileInfo(bool recursive, bool dirs) const
{
    return findFileInfo("*", recursive, dirs);
}

StringVectorPtr MemoryArchive::find(const String& pattern, bool recursive, bool dirs) const
{
    auto names = std::make_shared<StringVector>();
    const FileInfoListPtr infos = findFileInfo(pattern, recursive, dirs);
    for (const FileInfo& info : *infos)
        names->push_back(info.filename);
    return names;
}

FileInfoListPtr MemoryArchive::findFileInfo(const String& pattern, bool, bool dirs) const
{
    auto infos = std::make_shared<FileInfoList>();
    // There are no directories, so asking for them gives an empty list, not null.
    if (dirs)
        return infos;
    // The order is the hash map's own, so callers must not rely on it.
    for (const auto& [name, bytes] : mFiles)
        if (StringUtil::match(name, pattern, true))
            infos->push_back(infoOf(name, bytes));
    return infos;
}

bool MemoryArchive::exists(const String& filename) const
{
    return mFiles.count(filename) != 0;
}

time_t MemoryArchive::getModifiedTime(const String&) const
{
    return 0;
}

const String MemoryArchiveFactory::Type = "Memory";

Archive* MemoryArchiveFactory::createInstance(const String& name, bool readOnly)
{
    // A new name gets a null slot, and assigning through the reference registers the archive. A
    // name already live gives its existing archive, whose read-only state stays as first made.
    auto*& archive = mArchives[name];
    if (!archive)
        archive = new MemoryArchive(name, Type, readOnly);
    return archive;
}

void MemoryArchiveFactory::destroyInstance(Archive* archive)
{
    auto it = mArchives.find(archive->getName());
    // The entry goes only if it points at this very archive, and before the delete, so getArchive
    // never finds a dangling pointer through it.
    if (it != mArchives.end() && it->second == archive)
        mArchives.erase(it);
    delete archive;
}

MemoryArchive* MemoryArchiveFactory::getArchive(const String& name) const
{
    auto it = mArchives.find(name);
    return it == mArchives.end() ? nullptr : it->second;
}

} // namespace Ogre
