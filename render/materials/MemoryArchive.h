#pragma once

#include <OgreArchive.h>
#include <OgreArchiveFactory.h>
#include <QByteArray>
#include <map>
#include <unordered_map>
#include <vector>

namespace Ogre {

// An archive of type "Memory": files handed over as bytes and served by name, for files that
// exist only inside the open design. Names are flat and case-sensitive; of two files of one
// name the first is served.
class MemoryArchive : public Archive
{
public:
    MemoryArchive(const String& name, const String& type);

    // Adds a file (the bytes are shared, not copied). The resource group that holds this
    // archive must be indexed again before the engine finds the file by name.
    void appendFile(const String& name, const QByteArray& bytes);
    void clear();

    bool isCaseSensitive() const override { return true; }
    void load() override {}
    void unload() override {}
    DataStreamPtr open(const String& filename, bool readOnly = true) const override;
    StringVectorPtr list(bool recursive = true, bool dirs = false) const override;
    FileInfoListPtr listFileInfo(bool recursive = true, bool dirs = false) const override;
    StringVectorPtr find(const String& pattern, bool recursive = true, bool dirs = false) const override;
    FileInfoListPtr findFileInfo(const String& pattern, bool recursive = true, bool dirs = false) const override;
    bool exists(const String& filename) const override;
    time_t getModifiedTime(const String& filename) const override;

private:
    struct File
    {
        String name;
        QByteArray bytes;
    };
    const File* findFile(const String& name) const;
    FileInfo infoOf(const File& file) const;

    std::vector<File> mFiles;
    // The place in mFiles of the first file of each name: every texture and mesh a design's
    // objects show is opened by name.
    std::unordered_map<String, size_t> mFirstByName;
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
