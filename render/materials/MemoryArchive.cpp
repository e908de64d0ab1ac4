#include "render/materials/MemoryArchive.h"

#include <OgreDataStream.h>
#include <OgreStringConverter.h>
#include <cstring>

namespace Ogre {

MemoryArchive::MemoryArchive(const String& name, const String& type)
    : Archive(name, type)
{
}

void MemoryArchive::appendFile(const String& name, const QByteArray& bytes)
{
    mFirstByName.emplace(name, mFiles.size());
    mFiles.push_back({name, bytes});
}

void MemoryArchive::clear()
{
    mFiles.clear();
    mFirstByName.clear();
}

const MemoryArchive::File* MemoryArchive::findFile(const String& name) const
{
    const auto it = mFirstByName.find(name);
    return it == mFirstByName.end() ? nullptr : &mFiles[it->second];
}

DataStreamPtr MemoryArchive::open(const String& filename, bool) const
{
    const File* file = findFile(filename);
    if (!file)
        return DataStreamPtr();
    // The stream gets its own copy: the archive may be cleared while a loader still reads.
    const size_t size = static_cast<size_t>(file->bytes.size());
    auto stream = std::make_shared<MemoryDataStream>(filename, size, true, true);
    if (size > 0)
        std::memcpy(stream->getPtr(), file->bytes.constData(), size);
    return stream;
}

FileInfo MemoryArchive::infoOf(const File& file) const
{
    const size_t size = static_cast<size_t>(file.bytes.size());
    return FileInfo{this, file.name, String(), file.name, size, size};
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
    if (dirs)
        return infos;
    for (const File& file : mFiles)
        if (StringUtil::match(file.name, pattern, true))
            infos->push_back(infoOf(file));
    return infos;
}

bool MemoryArchive::exists(const String& filename) const
{
    return findFile(filename) != nullptr;
}

time_t MemoryArchive::getModifiedTime(const String&) const
{
    return 0;
}

const String MemoryArchiveFactory::Type = "Memory";

Archive* MemoryArchiveFactory::createInstance(const String& name, bool)
{
    auto*& archive = mArchives[name];
    if (!archive)
        archive = new MemoryArchive(name, Type);
    return archive;
}

void MemoryArchiveFactory::destroyInstance(Archive* archive)
{
    auto it = mArchives.find(archive->getName());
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
