#include "render/materials/DocEmbedMirror.h"

#include "document/storage/EmbedFile.h"
#include "render/materials/MemoryArchive.h"
#include "render/materials/RenderMaterialEngine.h"

#include <OgreArchiveManager.h>
#include <OgreException.h>
#include <OgreResourceGroupManager.h>

const char* const DocEmbedMirror::ArchiveName = "DocEmbed";
const char* const DocEmbedMirror::GroupName = "DocEmbed";

namespace {
// The mirror following the design, which bringIn asks.
DocEmbedMirror* g_following = nullptr;
} // namespace

DocEmbedMirror::DocEmbedMirror() : TickSlices::Job("embedded files mirrored") {}

DocEmbedMirror::~DocEmbedMirror()
{
    if (g_following == this)
        g_following = nullptr;
    if (embedFileMirror() == this)
        setEmbedFileMirror(nullptr);
}

void DocEmbedMirror::follow()
{
    // Writable, so that the group can be told of each file as it comes and goes.
    if (!locationAdded())
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(ArchiveName, Ogre::MemoryArchiveFactory::Type,
                                                                       GroupName, false, false);
    g_following = this;
    setEmbedFileMirror(this);
    m_next = 0;
    const std::size_t held = EmbedFileManager::instance().files().size();
    if (held == 0)
        return;
    reserve(held);
    start();
}

bool DocEmbedMirror::doUnit()
{
    const std::vector<EmbedFile*>& files = EmbedFileManager::instance().files();
    if (m_next >= files.size())
        return false;
    const EmbedFile* file = files[m_next++];
    appendFile(file->name, file->data);
    return true;
}

void DocEmbedMirror::bringIn(const QString& name)
{
    if (!g_following || !g_following->isCatchingUp())
        return;
    if (const EmbedFile* file = EmbedFileManager::instance().findFile(name))
        g_following->appendFile(file->name, file->data);
}

Ogre::MemoryArchive* DocEmbedMirror::archive() const
{
    // The ArchiveManager hands out the one archive of this name, creating it on first use.
    Ogre::Archive* archive =
        Ogre::ArchiveManager::getSingleton().load(ArchiveName, Ogre::MemoryArchiveFactory::Type, false);
    auto* memory = dynamic_cast<Ogre::MemoryArchive*>(archive);
    if (!memory)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "the archive DocEmbed is not a memory archive",
                    "DocEmbedMirror::archive");
    return memory;
}

bool DocEmbedMirror::locationAdded() const
{
    return Ogre::ResourceGroupManager::getSingleton().resourceLocationExists(ArchiveName, GroupName);
}

void DocEmbedMirror::reserve(std::size_t files)
{
    archive()->reserve(files);
}

void DocEmbedMirror::appendFile(const QString& name, const QByteArray& bytes)
{
    const std::string key = name.toStdString();
    Ogre::MemoryArchive* memory = archive();
    if (memory->exists(key))
        return;
    memory->appendFile(key, bytes);
    // The group indexes this name alone; a location added later indexes what the archive holds.
    if (locationAdded())
        Ogre::ResourceGroupManager::getSingleton().createResource(key, GroupName, true, ArchiveName);
}

void DocEmbedMirror::removeFile(const QString& name)
{
    const std::string key = name.toStdString();
    if (locationAdded())
        Ogre::ResourceGroupManager::getSingleton().deleteResource(key, GroupName, ArchiveName);
    else
        archive()->remove(key);
}

void DocEmbedMirror::clear()
{
    archive()->clear();
    indexAgain();
    forgetEmbeddedTextures();
    m_next = 0;
}

void DocEmbedMirror::indexAgain()
{
    // What the group indexed leaves with the location, which is added again over the archive
    // as it is now.
    if (!locationAdded())
        return;
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.removeResourceLocation(ArchiveName, GroupName);
    groups.addResourceLocation(ArchiveName, Ogre::MemoryArchiveFactory::Type, GroupName, false, false);
}
