#include "render/EngineFixture.h"

#include "document/storage/EmbedFile.h"
#include "render/materials/DocEmbedMirror.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreResourceGroupManager.h>

namespace {

QByteArray openFromGroup(const char* name)
{
    const Ogre::DataStreamPtr stream =
        Ogre::ResourceGroupManager::getSingleton().openResource(name, DocEmbedMirror::GroupName);
    const Ogre::String text = stream->getAsString();
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

bool inGroup(const char* name)
{
    return Ogre::ResourceGroupManager::getSingleton().resourceExists(DocEmbedMirror::GroupName, name);
}

void registerDocEmbedLocation()
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation("DocEmbed", "Memory", "DocEmbed");
    groups.initialiseResourceGroup("DocEmbed");
}

} // namespace

using DocEmbedMirrorTest = EngineFixture;

TEST_F(DocEmbedMirrorTest, IsTheInstalledMirrorWhileItLives)
{
    {
        DocEmbedMirror mirror;
        EXPECT_EQ(embedFileMirror(), &mirror);
    }
    EXPECT_EQ(embedFileMirror(), nullptr);
}

TEST_F(DocEmbedMirrorTest, FileAppendedAfterIndexingIsFoundByName)
{
    DocEmbedMirror mirror;
    registerDocEmbedLocation();
    embedFileMirror()->appendFile("0123456789abcdef0123456789abcdef.png", QByteArray("png\0bytes", 9));
    EXPECT_EQ(openFromGroup("0123456789abcdef0123456789abcdef.png"), QByteArray("png\0bytes", 9));
    EXPECT_EQ(factory.getArchive("DocEmbed")->list()->size(), 1u);
}

TEST_F(DocEmbedMirrorTest, FileMirroredBeforeTheLocationIsFoundOnceItIsRegistered)
{
    DocEmbedMirror mirror;
    mirror.appendFile("early.mesh", "mesh bytes");
    registerDocEmbedLocation();
    mirror.appendFile("late.png", "png bytes");
    EXPECT_EQ(openFromGroup("early.mesh"), "mesh bytes");
    EXPECT_EQ(openFromGroup("late.png"), "png bytes");
}

TEST_F(DocEmbedMirrorTest, ClearedFilesAreNoLongerFound)
{
    DocEmbedMirror mirror;
    registerDocEmbedLocation();
    mirror.appendFile("gone.png", "x");
    ASSERT_TRUE(inGroup("gone.png"));
    mirror.clear();
    EXPECT_FALSE(inGroup("gone.png"));
    EXPECT_THROW(openFromGroup("gone.png"), Ogre::FileNotFoundException);
    mirror.appendFile("next.png", "y");
    EXPECT_EQ(openFromGroup("next.png"), "y");
}

// A design opened before the engine started: its files are in the archive all the same.
TEST_F(DocEmbedMirrorTest, FilesEmbeddedBeforeTheMirrorExistedAreMirrored)
{
    EmbedFileManager& files = EmbedFileManager::instance();
    files.clear();
    const std::string name = files.addFile("early bytes", "png").toStdString();
    DocEmbedMirror mirror;
    registerDocEmbedLocation();
    EXPECT_EQ(openFromGroup(name.c_str()), "early bytes");

    files.clear();
    EXPECT_FALSE(inGroup(name.c_str()));
}
