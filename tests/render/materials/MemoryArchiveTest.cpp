/*
 * Checks the in-memory archive first by itself and then behind the engine's resource group and
 * archive manager. Files are appended to the archive directly, while the group finds them through
 * an index of its own, which has to be told of each file added later. The factory looks up
 * archives that the manager has loaded.
 */
#include "render/EngineFixture.h"

#include <OgreDataStream.h>
#include <OgreResourceGroupManager.h>

namespace {

QByteArray bytesOf(const Ogre::DataStreamPtr& stream)
{
    const Ogre::String text = stream->getAsString();
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

// The explicit length keeps the zeros: 8 bytes of signature, 4 of length and 4 of type. Read as a
// C string it would end after 8.
const QByteArray Binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

} // namespace

using MemoryArchiveTest = EngineFixture;

TEST_F(MemoryArchiveTest, ServesAppendedFilesByExactName)
{
    Ogre::MemoryArchive archive("a", "Memory");
    archive.appendFile("one.png", Binary);
    archive.appendFile("two.mesh", "mesh");
    // A name already held keeps its first contents; the later bytes are dropped and the list still
    // counts two files.
    archive.appendFile("one.png", "a later file of the same name");

    EXPECT_EQ(bytesOf(archive.open("one.png")), Binary);
    EXPECT_EQ(bytesOf(archive.open("two.mesh")), "mesh");
    EXPECT_TRUE(archive.exists("two.mesh"));
    EXPECT_FALSE(archive.exists("ONE.png"));
    // A missing file gives a null stream here, not an exception.
    EXPECT_FALSE(archive.open("missing.png"));
    EXPECT_EQ(*archive.find("*.png"), Ogre::StringVector{"one.png"});
    EXPECT_EQ(archive.list()->size(), 2u);
    EXPECT_TRUE(archive.list(true, true)->empty());
    const Ogre::FileInfoListPtr infos = archive.findFileInfo("two.*");
    ASSERT_EQ(infos->size(), 1u);
    EXPECT_EQ(infos->front().filename, "two.mesh");
    EXPECT_EQ(infos->front().uncompressedSize, 4u);

    archive.remove("two.mesh");
    EXPECT_FALSE(archive.exists("two.mesh"));
    EXPECT_EQ(bytesOf(archive.open("one.png")), Binary);

    archive.clear();
    EXPECT_FALSE(archive.exists("one.png"));
    EXPECT_TRUE(archive.list()->empty());
}

// The group holding the archive is told of a file at a time, its index following each.
TEST_F(MemoryArchiveTest, TheGroupIndexesAFileAtATime)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // The last argument makes the location writable, which the group requires before it creates or
    // deletes files in it.
    groups.addResourceLocation("Doc", "Memory", "Doc", false, false);
    auto* archive = factory.getArchive("Doc");
    ASSERT_NE(archive, nullptr);
    archive->appendFile("one.png", Binary);
    EXPECT_FALSE(groups.resourceExists("Doc", "one.png"));
    // The file is in the archive already, so overwriting must be allowed for the call to index it.
    // The archive must keep the bytes it holds when asked to create that name, as the read below
    // shows.
    groups.createResource("one.png", "Doc", true, "Doc");
    EXPECT_TRUE(groups.resourceExists("Doc", "one.png"));
    EXPECT_EQ(bytesOf(groups.openResource("one.png", "Doc")), Binary);

    groups.deleteResource("one.png", "Doc", "Doc");
    EXPECT_FALSE(groups.resourceExists("Doc", "one.png"));
    EXPECT_FALSE(archive->exists("one.png"));
}

TEST_F(MemoryArchiveTest, OpenStreamOutlivesClear)
{
    Ogre::MemoryArchive archive("a", "Memory");
    archive.appendFile("f", "contents");
    Ogre::DataStreamPtr stream = archive.open("f");
    // The stream has to keep the contents alive by itself, since the archive lets go of them while
    // it is still open.
    archive.clear();
    EXPECT_EQ(bytesOf(stream), "contents");
}

TEST_F(MemoryArchiveTest, FactoryFindsArchivesByNameWhileTheyLive)
{
    Ogre::ArchiveManager& archives = Ogre::ArchiveManager::getSingleton();
    Ogre::Archive* loaded = archives.load("Doc", "Memory", true);
    EXPECT_EQ(factory.getArchive("Doc"), loaded);
    EXPECT_EQ(factory.getArchive("Other"), nullptr);
    archives.unload(loaded);
    EXPECT_EQ(factory.getArchive("Doc"), nullptr);
}
