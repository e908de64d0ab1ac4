/*
 * Checks that files embedded in a design can be opened by name through the engine's resource
 * group. Bytes go into a DocEmbedMirror, either directly or from the EmbedFileManager it follows,
 * on to the "DocEmbed" memory archive, and are read back through the group, so a file missing from
 * the group's index fails even if the archive holds it. The installed mirror and the file manager
 * are shared by the whole process, so a test that fills the manager clears it again.
 */
#include "render/EngineFixture.h"

#include "document/storage/EmbedFile.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/TickSlices.h"
#include "render/materials/DocEmbedMirror.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreResourceGroupManager.h>

#include <chrono>

namespace {

QByteArray openFromGroup(const char* name)
{
    const Ogre::DataStreamPtr stream =
        Ogre::ResourceGroupManager::getSingleton().openResource(name, DocEmbedMirror::GroupName);
    const Ogre::String text = stream->getAsString();
    // Built from the stream's size, so that zero bytes inside a file survive the comparison.
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

bool inGroup(const char* name)
{
    return Ogre::ResourceGroupManager::getSingleton().resourceExists(DocEmbedMirror::GroupName, name);
}

// As the engine starts: the mirror adds the location and follows the design.
void follow(DocEmbedMirror& mirror)
{
    mirror.follow();
    Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup("DocEmbed");
}

} // namespace

using DocEmbedMirrorTest = EngineFixture;

TEST_F(DocEmbedMirrorTest, IsTheInstalledMirrorOnceItFollowsTheDesign)
{
    {
        DocEmbedMirror mirror;
        EXPECT_EQ(embedFileMirror(), nullptr);
        follow(mirror);
        EXPECT_EQ(embedFileMirror(), &mirror);
    }
    // Destroying the mirror uninstalls it, so no pointer to a dead mirror stays behind.
    EXPECT_EQ(embedFileMirror(), nullptr);
}

TEST_F(DocEmbedMirrorTest, FileAppendedAfterIndexingIsFoundByName)
{
    DocEmbedMirror mirror;
    follow(mirror);
    // The length is given because the bytes hold a zero: 3 + 1 + 5 = 9. Without it the array would
    // end after "png".
    mirror.appendFile("0123456789abcdef0123456789abcdef.png", QByteArray("png\0bytes", 9));
    EXPECT_EQ(openFromGroup("0123456789abcdef0123456789abcdef.png"), QByteArray("png\0bytes", 9));
    EXPECT_EQ(factory.getArchive("DocEmbed")->list()->size(), 1u);
}

TEST_F(DocEmbedMirrorTest, FileMirroredBeforeTheLocationIsFoundOnceItIsAdded)
{
    DocEmbedMirror mirror;
    mirror.appendFile("early.mesh", "mesh bytes");
    follow(mirror);
    mirror.appendFile("late.png", "png bytes");
    EXPECT_EQ(openFromGroup("early.mesh"), "mesh bytes");
    EXPECT_EQ(openFromGroup("late.png"), "png bytes");
}

TEST_F(DocEmbedMirrorTest, RemovedAndClearedFilesAreNoLongerFound)
{
    DocEmbedMirror mirror;
    follow(mirror);
    mirror.appendFile("kept.png", "k");
    mirror.appendFile("gone.png", "x");
    mirror.removeFile("gone.png");
    EXPECT_FALSE(inGroup("gone.png"));
    EXPECT_EQ(openFromGroup("kept.png"), "k");

    mirror.clear();
    EXPECT_FALSE(inGroup("kept.png"));
    EXPECT_THROW(openFromGroup("kept.png"), Ogre::FileNotFoundException);
    // Clearing empties the mirror but leaves it in use: a file appended afterwards is indexed and
    // found as before.
    mirror.appendFile("next.png", "y");
    EXPECT_EQ(openFromGroup("next.png"), "y");
}

// A design opened before the 3D view first showed: its files come a unit at a time once the
// mirror follows it, and one the engine is asked for meanwhile comes at once; files embedded
// meanwhile come at once too. The slices' clock moves past a slice's longest time at every
// reading, so that every slice does one unit.
TEST_F(DocEmbedMirrorTest, TheFilesADesignHeldBeforeComeAUnitAtATime)
{
    EmbedFileManager& files = EmbedFileManager::instance();
    files.clear();
    constexpr int kHeld = 20;
    for (int i = 0; i < kHeld; ++i)
        files.addFile(QByteArray::number(i), "png");
    std::chrono::steady_clock::time_point now;
    // The clock refers to a local variable, so it is taken out again at the end of the test.
    TickSlices::setClock([&now] { return now += std::chrono::milliseconds(600); });
    DocEmbedMirror mirror;
    follow(mirror);
    const Ogre::MemoryArchive& archive = *factory.getArchive("DocEmbed");
    // Following the design copies nothing by itself; the held files wait for the queue's runs.
    EXPECT_TRUE(archive.list()->empty());

    const std::string last = files.files().back()->name.toStdString();
    DocEmbedMirror::bringIn(files.files().back()->name);
    EXPECT_TRUE(inGroup(last.c_str()));
    const std::string added = files.addFile("added meanwhile", "png").toStdString();
    EXPECT_TRUE(inGroup(added.c_str()));

    std::size_t mirrored = archive.list()->size();
    int ticks = 0;
    // The bound of 200 runs makes a mirror that never catches up fail the check below instead of
    // hanging the test.
    for (; mirror.isCatchingUp() && ticks < 10 * kHeld; ++ticks) {
        DeferredCallQueue::run();
        const std::size_t held = archive.list()->size();
        EXPECT_LE(held, mirrored + 1);
        mirrored = held;
    }
    EXPECT_FALSE(mirror.isCatchingUp());
    // One of the 20 files was brought in by name already, which leaves 19 to come at no more than
    // one a run.
    EXPECT_GE(ticks, kHeld - 1);
    for (const EmbedFile* file : files.files())
        EXPECT_EQ(openFromGroup(file->name.toStdString().c_str()), file->data);

    // Cleared through the manager, not the mirror: the installed mirror has to pass it on to the
    // group.
    files.clear();
    EXPECT_FALSE(inGroup(last.c_str()));
    TickSlices::setClock({});
}
