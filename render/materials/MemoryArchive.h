#pragma once

#include <OgreArchive.h>
#include <OgreArchiveFactory.h>
#include <QByteArray>
#include <map>
#include <unordered_map>

namespace Ogre {

// An archive of type "Memory": files handed over as bytes and served by name, for files that
// exist only inside the open design. Names are flat and case-sensitive, and name one file
// each: a file appended under a name the archive holds leaves the one there.
//
// Made writable, the resource group holding it learns of one file at a time
// (ResourceGroupManager::createResource and deleteResource, each a step of its index) rather
// than by listing the whole archive again.
class MemoryArchive : public Archive
{
public:
    MemoryArchive(const String& name, const String& type, bool readOnly = true);

    // Adds a file (the bytes are shared, not copied). The resource group that holds this
    // archive finds it by name only once told of it (createResource) or once it lists the
    // archive (as the location is added).
    void appendFile(const String& name, const QByteArray& bytes);
    // Makes room for that many files in all, so that appending them never rehashes those held.
    void reserve(size_t files);
    void clear();

    bool isCaseSensitive() const override { return true; }
    void load() override {}
    void unload() override {}
    DataStreamPtr open(const String& filename, bool readOnly = true) const override;
    // What ResourceGroupManager::createResource calls before it indexes the name: a name the
    // archive lacks becomes an empty file, one it holds keeps its bytes. The bytes come through
    // appendFile; the stream returned keeps nothing written to it.
    DataStreamPtr create(const String& filename) override;
    void remove(const String& filename) override;
    StringVectorPtr list(bool recursive = true, bool dirs = false) const override;
    FileInfoListPtr listFileInfo(bool recursive = true, bool dirs = false) const override;
    StringVectorPtr find(const String& pattern, bool recursive = true, bool dirs = false) const override;
    FileInfoListPtr findFileInfo(const String& pattern, bool recursive = true, bool dirs = false) const override;
    bool exists(const String& filename) const override;
    time_t getModifiedTime(const String& filename) const override;

private:
    FileInfo infoOf(const String& name, const QByteArray& bytes) const;

    // Every texture and mesh a design's objects show is opened by name.
    std::unordered_map<String, QByteArray> mFiles;
};

// Creates "Memory" archives for the ArchiveManager and finds them by name. Register it with
// ArchiveManager::addArchiveFactory; it must outlive the engine root, whose ArchiveManager
// owns the archives and destroys them through it.
class MemoryArchiveFactory : public ArchiveFactory
{
public:
    static const String Type;

    const String& getType() const override { return Type; }
    using ArchiveFactory::createInstance;
    Archive* createInstance(const String& name, bool readOnly) override;
    void destroyInstance(Archive* archive) override;

    // The live archive of that name, or null.
    MemoryArchive* getArchive(const String& name) const;

private:
    std::map<String, MemoryArchive*> mArchives;
};

} // namespace Ogre
