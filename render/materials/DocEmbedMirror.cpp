#include "render/materials/DocEmbedMirror.h"

#include "document/storage/EmbedFile.h"
#include "render/materials/MemoryArchive.h"
#include "render/materials/RenderMaterialEngine.h"

#include <OgreArchiveManager.h>
#include <OgreException.h>
#include <OgreResourceGroupManager.h>

const char* const DocEmbedMirror::ArchiveName = "DocEmbed";
const char* const DocEmbedMirror::GroupName = "DocEmbed";

DocEmbedMirror::DocEmbedMirror()
{
    // A design opened before the engine started has files already: the archive must hold
    // every one of them, not only those added from now on.
    for (const EmbedFile* file : EmbedFileManager::instance().files())
        archive()->appendFile(file->name.toStdString(), file->data);
    setEmbedFileMirror(this);
}

DocEmbedMirror::~DocEmbedMirror()
{
    if (embedFileMirror() == this)
        setEmbedFileMirror(nullptr);
}

Ogre::MemoryArchive* DocEmbedMirror::archive() const
{
    // The ArchiveManager hands out the one archive of this name, creating it on first use.
    Ogre::Archive* archive =
        Ogre::ArchiveManager::getSingleton().load(ArchiveName, Ogre::MemoryArchiveFactory::Type, true);
    auto* memory = dynamic_cast<Ogre::MemoryArchive*>(archive);
    if (!memory)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "the archive DocEmbed is not a memory archive",
                    "DocEmbedMirror::archive");
    return memory;
}

void DocEmbedMirror::appendFiles(const std::vector<File>& files)
{
    Ogre::MemoryArchive* memory = archive();
    for (const File& file : files)
        memory->appendFile(file.name.toStdString(), file.bytes);
    indexAgain();
}

void DocEmbedMirror::clear()
{
    archive()->clear();
    indexAgain();
    forgetEmbeddedTextures();
}

void DocEmbedMirror::indexAgain()
{
    // The engine looks names up only in the index it built when the location was added, so
    // the location is added again to index the archive as it is now.
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceLocationExists(ArchiveName, GroupName))
        return;
    groups.removeResourceLocation(ArchiveName, GroupName);
    groups.addResourceLocation(ArchiveName, Ogre::MemoryArchiveFactory::Type, GroupName);
}
