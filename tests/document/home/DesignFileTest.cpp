/*
 * Tests saving a design to its zip archive and opening it again, with sound files, damaged ones
 * and failing writes. Most tests build a document through the fixture, save it into the temporary
 * folder and then look at the archive entries, the parsed main.xml or the document that load()
 * fills. Embedded files and symbols sit outside the document, in EmbedFileManager and the symbol
 * library, so they are checked as well. newDesign() has to come before load() wherever a check
 * must see only what the file brought. The last tests read files through DesignFile alone and
 * compare the units it counts.
 */
#include "document/DocumentFixture.h"
#include "document/DocumentTestSupport.h"
#include "document/ZipTestSupport.h"

#include "document/home/DesignFile.h"
#include "document/home/DesignSaveTime.h"
#include "document/symbols/DxfSymbol.h"
#include "document/storage/EmbedFile.h"
#include "document/home/HomeDesignLayer.h"
#include "document/environment/HomeEnv.h"
#include "document/symbols/SymbolDefine.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/XmlFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Names come in document order and with repeats, so comparing the list checks order and number as
// well as presence.
std::vector<std::string> childNames(const rapidxml::xml_node<>* parent)
{
    std::vector<std::string> names;
    for (auto* child = parent->first_node(); child; child = child->next_sibling())
        names.emplace_back(child->name());
    return names;
}

std::vector<std::string> attributeNames(const rapidxml::xml_node<>* element)
{
    std::vector<std::string> names;
    for (auto* attribute = element->first_attribute(); attribute; attribute = attribute->next_attribute())
        names.emplace_back(attribute->name());
    return names;
}

std::string attribute(const rapidxml::xml_node<>* element, const char* name)
{
    // A missing attribute gives a text of its own, which keeps it apart from one that is there but
    // empty.
    const auto* a = element->first_attribute(name);
    return a ? a->value() : "(none)";
}

std::vector<int> layerIds(const std::vector<HomeDesignLayer*>& layers)
{
    std::vector<int> ids;
    for (const HomeDesignLayer* layer : layers)
        ids.push_back(layer->id());
    return ids;
}

std::vector<SymbolDefine*> embeddedSymbols(const ISymbolManager& library)
{
    std::vector<SymbolDefine*> out;
    for (SymbolDefine* entry : library.symbols()) {
        if (entry->isEmbed())
            out.push_back(entry);
    }
    return out;
}

const char* const kTexture = "texture";

} // namespace

class DesignFileTest : public DocumentFixture {
protected:
    // Two walls' worth of design: openings, references, layers, environment, an embedded
    // texture in use and one no longer in use, and an imported drawing.
    void buildDesign()
    {
        wall = add<TestWall>({0, 0}, {5, 0.2f});
        wall->addDoor(0.8f);
        wall->addDoor(1.2f);
        item = add<TestItem>({1, 1}, {2, 2});
        // The item points at an opening inside another entity, so saving has to number the doors
        // too, and loading has to find them again inside the wall.
        item->target.set(wall->doors()[1]);
        item->setLayerId(2);
        texture = EmbedFileManager::instance().addFile(QByteArray("texture bytes"), QStringLiteral("png"));
        // Nothing uses this second file; a save has to leave it out.
        EmbedFileManager::instance().addFile(QByteArray("replaced texture"), QStringLiteral("jpg"));
        item->setTexture(texture);
        doc()->getEnv()->setScalarField("directLightBrightness", 0.25);
        // The child gets the id 101 and its own child 102, which the round trip looks up after
        // loading.
        HomeDesignLayer* child = doc()->findLayer(1)->createChild();
        editStringField(*child, "title", QStringLiteral("家具"));
        child->createChild();
        symbol = symbols->importDxfSymbol(QStringLiteral(HOMEDESIGN_TEST_DATA "/rect_1000x400.dxf"));
        ASSERT_NE(symbol, nullptr);
    }

    void saveOrFail(const QString& target)
    {
        // A fatal assertion leaves only the function it stands in; the calling test goes on.
        ASSERT_TRUE(doc()->save(target));
    }

    // Parses main.xml of the file into xml and returns its root.
    rapidxml::xml_node<>* savedRoot(const QString& target)
    {
        // The nodes returned belong to the member xml, so a second call makes those of the first
        // unusable.
        EXPECT_TRUE(parseXmlBytes(mainXmlOf(target), xml));
        return xml.root();
    }

    TestWall* wall = nullptr;
    TestItem* item = nullptr;
    QString texture;
    SymbolDefine* symbol = nullptr;
    XmlDocument xml;
};

TEST_F(DesignFileTest, TheArchiveStartsWithMainXmlAndItsFourSections)
{
    buildDesign();
    saveOrFail(path("a.homx"));

    const ZipArchive archive(path("a.homx"));
    ASSERT_EQ(archive.entries().size(), 2u);
    EXPECT_EQ(archive.entries()[0].name, QStringLiteral("main.xml"));
    EXPECT_EQ(archive.entries()[1].name, QStringLiteral("embed/") + texture); // the replaced one is gone

    const QByteArray text = archive.entries()[0].data;
    // The start is compared as raw text because parsing would hide the tab indent and the absence
    // of an XML declaration.
    EXPECT_TRUE(text.startsWith(QByteArray("<HomeDocument docVersion=\"2.0\" appVersion=\"") + getAppVersion() + "\">\n\t<entities>"))
        << text.left(120).constData();
    rapidxml::xml_node<>* root = savedRoot(path("a.homx"));
    EXPECT_EQ(attributeNames(root), (std::vector<std::string>{"docVersion", "appVersion"}));
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"entities", "embedSymbols", "envs", "layers"}));
    EXPECT_EQ(childNames(root->first_node("entities")), (std::vector<std::string>{"TestWall", "TestItem"}));
    EXPECT_EQ(childNames(root->first_node("embedSymbols")), std::vector<std::string>{"SymbolDefine"});
    EXPECT_EQ(childNames(root->first_node("envs")), std::vector<std::string>{"HomeEnv"});
    // Only the top level is counted: the two layers made by buildDesign() nest inside layer 1.
    EXPECT_EQ(childNames(root->first_node("layers")), std::vector<std::string>(6, "HomeDesignLayer"));
}

TEST_F(DesignFileTest, SavingLoadingAndSavingAgainGivesTheSameText)
{
    buildDesign();
    // Taken as values, since newDesign() drops the embedded symbols and the pointer must not be
    // followed after it.
    const QString symbolUrl = symbol->symbol()->symbolUrl();
    const Box2d symbolBounds = symbol->symbol()->bounds();
    saveOrFail(path("first.homx"));

    newDesign();
    ASSERT_TRUE(doc()->load(path("first.homx")));
    saveOrFail(path("second.homx"));

    EXPECT_EQ(mainXmlOf(path("second.homx")), mainXmlOf(path("first.homx")));
    // The archives agree byte for byte only if the entry times do, which holds because unchanged
    // content keeps the time of its first save.
    EXPECT_EQ(readFileBytes(path("second.homx")), readFileBytes(path("first.homx")));

    ASSERT_EQ(doc()->entities().size(), 2u);
    auto* loadedWall = dynamic_cast<TestWall*>(doc()->entities()[0]);
    auto* loadedItem = dynamic_cast<TestItem*>(doc()->entities()[1]);
    ASSERT_TRUE(loadedWall && loadedItem);
    ASSERT_EQ(loadedWall->doors().size(), 2u);
    // The saved number has to lead to the second door of the newly loaded wall, not merely to some
    // door.
    EXPECT_EQ(loadedItem->target.get(), loadedWall->doors()[1]);
    EXPECT_TRUE(loadedItem->holdsTexture());
    EXPECT_EQ(loadedItem->layerId(), 2);
    EXPECT_TRUE(pickSet.contains(loadedWall) && pickSet.contains(loadedItem));
    EXPECT_FLOAT_EQ(doc()->getEnv()->directLightBrightness(), 0.25f);

    EXPECT_EQ(layerIds(doc()->layers()), (std::vector<int>{0, 1, 2, 3, 4, 100}));
    HomeDesignLayer* child = doc()->findLayer(101);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->title(), QStringLiteral("家具"));
    ASSERT_EQ(child->children().size(), 1u);
    EXPECT_EQ(child->children()[0]->id(), 102);
    // The next id follows the highest one loaded: 102 gives 103.
    EXPECT_EQ(HomeDesignLayer::nextId(), 103);

    const std::vector<SymbolDefine*> embedded = embeddedSymbols(*symbols);
    ASSERT_EQ(embedded.size(), 1u);
    EXPECT_EQ(embedded[0]->symbol()->symbolUrl(), symbolUrl);
    EXPECT_EQ(symbols->getSymbol(symbolUrl), embedded[0]->symbol());
    EXPECT_FLOAT_EQ(embedded[0]->symbol()->bounds().max.x, symbolBounds.max.x);
    EXPECT_FLOAT_EQ(embedded[0]->symbol()->bounds().min.y, symbolBounds.min.y);
}

namespace {
// The local time every header of the archive dates its entry with: a local header of each entry
// and a central one, in that order.
std::vector<QDateTime> entryTimes(const QByteArray& zip)
{
    std::vector<QDateTime> times;
    // Here at is the offset of the two-byte time; the two-byte date follows it directly, both
    // little-endian.
    const auto add = [&](int at) {
        const quint16 time = qFromLittleEndian<quint16>(zip.constData() + at);
        const quint16 date = qFromLittleEndian<quint16>(zip.constData() + at + 2);
        // The date packs the years since 1980, the month and the day into one number. For 1 March
        // 2026 it is 23649: shifted right by 9 it gives 46, so 2026; the next four bits give 3 and
        // the last five give 1. Seconds are stored halved, hence the factor of 2.
        times.emplace_back(QDate(1980 + (date >> 9), (date >> 5) & 0xf, date & 0x1f),
                           QTime(time >> 11, (time >> 5) & 0x3f, (time & 0x1f) * 2));
    };
    // The time stands 10 bytes into a local header, behind the four-byte signature and three
    // two-byte fields.
    for (int at = zip.indexOf("PK\x03\x04"); at >= 0; at = zip.indexOf("PK\x03\x04", at + 4))
        add(at + 10);
    // A central header has one more two-byte field ahead of the time, so it stands 2 bytes further
    // in.
    for (int at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4))
        add(at + 12);
    return times;
}
} // namespace

// The entries were dated 1980-01-00, a day that does not exist.
TEST_F(DesignFileTest, TheEntriesAreDatedWithTheSaveTime)
{
    buildDesign();
    // Zip times count in steps of two seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    saveOrFail(path("dated.homx"));
    const QDateTime after = QDateTime::currentDateTime();
    const std::vector<QDateTime> times = entryTimes(readFileBytes(path("dated.homx")));
    // The entries are main.xml and the texture, with a local and a central header each.
    ASSERT_EQ(times.size(), 4u);
    for (const QDateTime& time : times) {
        EXPECT_TRUE(time.isValid());
        EXPECT_EQ(time, times.front());
        EXPECT_GE(time, before);
        EXPECT_LE(time, after);
    }
}

// A save of content saved before keeps the time of that save, so that saving an unchanged
// design, or one undo brought back, writes the same bytes; other content takes its own time.
TEST(DesignSaveTime, ContentSavedBeforeKeepsTheTimeOfThatSave)
{
    const QDateTime first(QDate(2026, 3, 1), QTime(9, 0));
    DesignSaveTime time;
    EXPECT_EQ(time.stamp("a", first), first);
    EXPECT_EQ(time.stamp("a", first.addSecs(60)), first);
    EXPECT_EQ(time.stamp("b", first.addSecs(120)), first.addSecs(120));
    // Asked again with other content in between, so more than the latest save has to be
    // remembered.
    EXPECT_EQ(time.stamp("a", first.addSecs(180)), first);
    // Only the last contents are remembered.
    for (std::size_t i = 0; i < DesignSaveTime::kRemembered; ++i)
        time.stamp(QByteArray::number(qulonglong(i)), first.addSecs(240));
    // As many other contents as are remembered have pushed "a" out, so it counts as new and takes
    // the time it is given.
    EXPECT_EQ(time.stamp("a", first.addSecs(300)), first.addSecs(300));
}

TEST_F(DesignFileTest, OpeningTheSameFileTwiceGivesTheSameDocument)
{
    buildDesign();
    saveOrFail(path("a.homx"));
    const QByteArray saved = mainXmlOf(path("a.homx"));

    // Both rounds go through the shared EmbedFileManager and symbol library; anything left over
    // from the first could show up as a second copy in the counts below.
    for (int open = 0; open < 2; ++open) {
        newDesign();
        ASSERT_TRUE(doc()->load(path("a.homx")));
    }
    saveOrFail(path("b.homx"));

    EXPECT_EQ(mainXmlOf(path("b.homx")), saved);
    EXPECT_EQ(EmbedFileManager::instance().files().size(), 1u);
    EXPECT_EQ(embeddedSymbols(*symbols).size(), 1u);
}

// Every entity of the list is numbered, deleted and preview ones too, so saved numbers have
// gaps; a reference to anything that is not written says -1.
TEST_F(DesignFileTest, SaveIdsLeaveGapsAndReferencesToUnsavedEntitiesSayMinusOne)
{
    TestWall* kept = add<TestWall>(); // 1, its doors 2 and 3
    kept->addDoor(1);
    TestDoor* keptDoor = kept->addDoor(1);
    TestWall* deleted = add<TestWall>(); // 4, its door 5
    TestDoor* deletedDoor = deleted->addDoor(1);
    deleted->setAlive(false);
    TestItem* preview = add<TestItem>(); // 6
    preview->setPreview(true);
    TestItem* toDeletedDoor = add<TestItem>(); // 7
    toDeletedDoor->target.set(deletedDoor);
    TestItem* toPreview = add<TestItem>(); // 8
    toPreview->target.set(preview);
    TestItem* toKeptDoor = add<TestItem>(); // 9
    toKeptDoor->target.set(keptDoor);

    saveOrFail(path("gaps.homx"));

    rapidxml::xml_node<>* entities = savedRoot(path("gaps.homx"))->first_node("entities");
    std::vector<std::string> ids, targets;
    for (auto* element = entities->first_node(); element; element = element->next_sibling()) {
        ids.push_back(attribute(element, "saveId"));
        targets.push_back(attribute(element, "target"));
    }
    // The wall is 1 and the items 7 to 9; number 4 went to the deleted wall and 6 to the preview
    // item, and neither is written.
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "7", "8", "9"}));
    // The wall has no target attribute at all. Items 7 and 8 point at the unwritten door 5 and
    // item 6 and say -1, while item 9 names the kept wall's second door.
    EXPECT_EQ(targets, (std::vector<std::string>{"(none)", "-1", "-1", "3"}));
    auto* doors = entities->first_node("TestWall")->first_node("attachments");
    EXPECT_EQ(attribute(doors->first_node(), "saveId"), "2");
    EXPECT_EQ(attribute(doors->last_node(), "saveId"), "3");
    // Having used up a number, an entity that is not written still ends the save with -1.
    EXPECT_EQ(deletedDoor->saveId(), -1);
    EXPECT_EQ(preview->saveId(), -1);

    newDesign();
    ASSERT_TRUE(doc()->load(path("gaps.homx")));
    ASSERT_EQ(doc()->entities().size(), 4u);
    auto* loadedWall = static_cast<TestWall*>(doc()->entities()[0]);
    EXPECT_EQ(static_cast<TestItem*>(doc()->entities()[1])->target.get(), nullptr);
    EXPECT_EQ(static_cast<TestItem*>(doc()->entities()[2])->target.get(), nullptr);
    EXPECT_EQ(static_cast<TestItem*>(doc()->entities()[3])->target.get(), loadedWall->doors()[1]);
}

TEST_F(DesignFileTest, OnlyEmbeddedFilesInUseAreSavedInTheOrderTheyWereAdded)
{
    EmbedFileManager& files = EmbedFileManager::instance();
    const QString unused = files.addFile("never used", "png");
    const QString first = files.addFile("first", "png");
    const QString second = files.addFile("second", "jpg");
    TestItem* a = add<TestItem>();
    TestItem* b = add<TestItem>();
    // The later file is assigned first, so an archive ordered by assignment would list second
    // before first.
    b->setTexture(second);
    a->setTexture(first);

    saveOrFail(path("both.homx"));
    // With no item using it, the first file drops out of the next save although it was saved
    // before.
    a->setTexture(QString());
    saveOrFail(path("one.homx"));

    auto names = [](const QString& file) {
        std::vector<QString> out;
        const ZipArchive archive(file);
        for (const ZipEntry& entry : archive.entries())
            out.push_back(entry.name);
        return out;
    };
    EXPECT_EQ(names(path("both.homx")),
              (std::vector<QString>{"main.xml", "embed/" + first, "embed/" + second}));
    EXPECT_EQ(names(path("one.homx")), (std::vector<QString>{"main.xml", "embed/" + second}));
    Q_UNUSED(unused);
}

TEST_F(DesignFileTest, AnUnusedImportedSymbolIsStillSaved)
{
    // No entity shows this symbol. Embedded files are saved only while in use, but an imported
    // symbol is saved without any user.
    SymbolDefine* imported = symbols->importDxfSymbol(QStringLiteral(HOMEDESIGN_TEST_DATA "/rect_5000x100.dxf"));
    ASSERT_NE(imported, nullptr);
    const QString url = imported->symbol()->symbolUrl();
    saveOrFail(path("s.homx"));

    newDesign();
    // Shows that the library has let go of the symbol, so the lookup below can only succeed
    // through the file.
    EXPECT_TRUE(embeddedSymbols(*symbols).empty());
    ASSERT_TRUE(doc()->load(path("s.homx")));

    ASSERT_NE(symbols->getSymbol(url), nullptr);
    EXPECT_FLOAT_EQ(symbols->getSymbol(url)->bounds().size().x, 5000.0f);
}

TEST_F(DesignFileTest, LayerElementsApplyByIdWhateverTheirOrder)
{
    // Layer 100 comes before 0, layers 1 to 4 are left out, and 0 brings a child with an id of its
    // own.
    const QByteArray text = "<HomeDocument docVersion=\"9\" appVersion=\"x\"><layers>"
                            "<HomeDesignLayer id=\"100\" title=\"Z\"/>"
                            "<HomeDesignLayer id=\"0\" title=\"A\"><children>"
                            "<HomeDesignLayer id=\"130\" title=\"c\"/></children></HomeDesignLayer>"
                            "</layers></HomeDocument>";
    ASSERT_TRUE(ZipArchive::fromData(zipOf({{"main.xml", text}})).errorString().isEmpty());
    ASSERT_TRUE(writeFileBytes(zipOf({{"main.xml", text}}), path("l.homx")));

    ASSERT_TRUE(doc()->load(path("l.homx")));

    EXPECT_EQ(layerIds(doc()->layers()), (std::vector<int>{0, 1, 2, 3, 4, 100}));
    EXPECT_EQ(doc()->findLayer(100)->title(), QStringLiteral("Z"));
    EXPECT_EQ(doc()->findLayer(0)->title(), QStringLiteral("A"));
    EXPECT_EQ(doc()->findLayer(2)->title(), QStringLiteral("地面"));
    EXPECT_NE(doc()->findLayer(130), nullptr);
    // 130 is the highest id read, so 131 comes next.
    EXPECT_EQ(HomeDesignLayer::nextId(), 131);
    EXPECT_EQ(doc()->docVersion(), QStringLiteral("2.0")); // the file's versions are not taken
    // Without an envs section the environment equals a newly made one.
    EXPECT_FLOAT_EQ(doc()->getEnv()->directLightBrightness(), HomeEnv().directLightBrightness());
}

// A failed save leaves whatever was at the path as it was.
TEST_F(DesignFileTest, AFailedSaveReturnsFalseAndLeavesTheTargetAlone)
{
    buildDesign();
    ASSERT_TRUE(writeFileBytes("a plain file", path("plain")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.homx"));
    // Three ways for the target to be unwritable: its folder does not exist, its folder is a plain
    // file, and the target itself is a folder.
    const QString targets[] = {path("missing/design.homx"), path("plain/design.homx"), path("folder.homx")};
    for (const QString& target : targets) {
        EXPECT_FALSE(doc()->save(target)) << target.toStdString();
    }
    EXPECT_EQ(readFileBytes(path("plain")), QByteArray("a plain file"));
    EXPECT_TRUE(QFileInfo(path("folder.homx")).isDir());
    // The full listing also shows that no half-written file stays behind and that the missing
    // folder was not created.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              (QStringList{"folder.homx", "plain"}));
}

namespace {

// Crashed covers a child that could not be started or did not exit by itself; NoUnprivilegedUser
// means the privileges could not be dropped, so the save was never tried.
enum class SaveOutcome { Saved, Refused, Crashed, NoUnprivilegedUser };

// Root writes into read-only folders all the same, so as root the save runs in a child
// process that first becomes an unprivileged user.
SaveOutcome saveUnprivileged(const std::function<bool()>& save)
{
    // An ordinary user is bound by the folder's permissions already, so the save runs in this
    // process.
    if (geteuid() != 0)
        return save() ? SaveOutcome::Saved : SaveOutcome::Refused;
    const pid_t child = fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        // The group goes first: once the user id has changed, the process may no longer change its
        // group.
        if (setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(2);
        // _exit() ends the child without running the exit handlers or flushing the buffered output
        // it inherited from the test program. What the save changes in memory stays in the child;
        // only the exit code gets back.
        _exit(save() ? 0 : 1);
    }
    int status = 0;
    // The status means something only after a successful wait, and the exit code only after a
    // normal exit, hence the order of these checks.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return SaveOutcome::Crashed;
    switch (WEXITSTATUS(status)) {
    case 0: return SaveOutcome::Saved;
    case 1: return SaveOutcome::Refused;
    case 2: return SaveOutcome::NoUnprivilegedUser;
    default: return SaveOutcome::Crashed;
    }
}

} // namespace

TEST_F(DesignFileTest, ASaveIntoAReadOnlyFolderFailsAndLeavesTheOldFileIdentical)
{
    buildDesign();
    saveOrFail(path("old.homx"));
    const QByteArray old = readFileBytes(path("old.homx"));
    item->setLayerId(3); // the design differs from the file

    // Group and others may read and enter the folder, so the unprivileged child can reach the file
    // and is stopped only by the missing write permission.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                        | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder.path(), readOnly));
    const SaveOutcome outcome = saveUnprivileged([&] { return doc()->save(path("old.homx")); });
    // The write permission comes back before any check can end the test; without it an ordinary
    // user could not empty the temporary folder.
    QFile::setPermissions(folder.path(), readOnly | QFile::WriteOwner);

    if (outcome == SaveOutcome::NoUnprivilegedUser)
        GTEST_SKIP() << "running as root without a way to drop the privileges";
    EXPECT_EQ(outcome, SaveOutcome::Refused);
    EXPECT_EQ(readFileBytes(path("old.homx")), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"old.homx"});
}

// The new file cannot be written whole (the process may not write files that large): the
// old design stays byte for byte.
TEST_F(DesignFileTest, ASaveThatCannotBeWrittenWholeLeavesTheOldFileIdentical)
{
    buildDesign();
    saveOrFail(path("old.homx"));
    const QByteArray old = readFileBytes(path("old.homx"));

    // Random bytes hardly compress, so the new archive grows by about 256 KiB, far beyond the 4096
    // bytes of room set below.
    item->setTexture(EmbedFileManager::instance().addFile(randomBytes(256 * 1024, 7), "png"));
    // By default this signal kills a process that writes past its file size limit; ignored, it
    // lets the write fail with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit saved = limit;
    // Only the soft limit is lowered, so it may be raised again afterwards. The room left lets a
    // write begin and fail part of the way through.
    limit.rlim_cur = static_cast<rlim_t>(old.size() + 4096);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

    const bool written = doc()->save(path("old.homx"));
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(written);
    EXPECT_EQ(readFileBytes(path("old.homx")), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"old.homx"});
}

// The entities are read one at a time. A fault in the last of them must still refuse the file
// before any of its embedded files, symbols or first entities are taken in.
TEST_F(DesignFileTest, AFaultInTheLastEntityRefusesTheFileBeforeAnythingIsTakenIn)
{
    buildDesign();
    saveOrFail(path("good.homx"));
    newDesign();
    // Proves that the unchanged archive loads and does bring files and symbols; otherwise the
    // empty lists expected below would show nothing.
    ASSERT_TRUE(doc()->load(path("good.homx")));
    ASSERT_FALSE(EmbedFileManager::instance().files().empty());
    ASSERT_FALSE(embeddedSymbols(*symbols).empty());

    const ZipArchive good(path("good.homx"));
    // An attribute without a value, a character number one past the last Unicode code point
    // 10FFFF, and an element that is never closed.
    const char* const faults[] = {"<TestItem min/>", "<TestItem min=\"&#x110000;\"/>", "<TestItem><TestItem/>"};
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        ZipArchive faulty;
        for (const ZipEntry& entry : good.entries()) {
            QByteArray data = entry.data;
            // The fault goes in behind the last good entity, and the other entries are copied
            // unchanged, so there is something that could be taken in too early.
            if (entry.name == QStringLiteral("main.xml"))
                data.replace("</entities>", QByteArray(fault) + "</entities>");
            faulty.addEntry(entry.name, data);
        }
        ASSERT_TRUE(writeFileBytes(faulty.toData(), path("faulty.homx")));
        newDesign();

        EXPECT_FALSE(doc()->load(path("faulty.homx")));

        EXPECT_TRUE(doc()->entities().empty());
        EXPECT_TRUE(EmbedFileManager::instance().files().empty());
        EXPECT_TRUE(embeddedSymbols(*symbols).empty());
    }
}

namespace {

// Serves as the one good entity: where it follows a foreign element, a count of 1 shows that
// reading goes on past that element.
const QByteArray kItem = "<TestItem saveId=\"1\" min=\"1,1\" max=\"2,2\" target=\"-1\"/>";

QByteArray designText(const QByteArray& entities, const QByteArray& rest = QByteArray())
{
    return "<HomeDocument docVersion=\"2.0\" appVersion=\"1\"><entities>" + entities + "</entities>" + rest
           + "</HomeDocument>";
}

QByteArray designFile(const QByteArray& entities, const QByteArray& rest = QByteArray())
{
    return zipOf({{"main.xml", designText(entities, rest)}});
}

QByteArray deeplyNestedLayers(int depth)
{
    QByteArray text = "<HomeDocument><entities/><layers><HomeDesignLayer id=\"0\"><children>";
    // Each opened pair is closed by the second loop, so the text is well-formed and its depth is
    // what the refusal has to come from.
    for (int i = 0; i < depth; ++i)
        text += "<HomeDesignLayer><children>";
    for (int i = 0; i < depth; ++i)
        text += "</children></HomeDesignLayer>";
    return zipOf({{"main.xml", text + "</children></HomeDesignLayer></layers></HomeDocument>"}});
}

// Here read is what load() must return, and entities the number of entities in the document
// afterwards; check may be empty and is then skipped.
struct HostileCase {
    const char* name;
    QByteArray file;
    bool read;
    std::size_t entities;
    // Further checks on the document afterwards.
    std::function<void(HomeDocument*, ISymbolManager*)> check;
};

} // namespace

// Damaged and foreign files never crash or hang: a file that is no design is refused before
// anything changes, and elements that do not belong where they stand are skipped.
TEST_F(DesignFileTest, HostileFilesAreRefusedOrReadInPartAndLeaveTheDocumentWhole)
{
    const QByteArray good = designFile(kItem);
    // The cases up to the endless nesting expect a refusal with nothing loaded. The others expect
    // a successful load that leaves out what does not belong.
    const HostileCase cases[] = {
        {"not a zip", "plain text, not an archive", false, 0, {}},
        {"empty file", QByteArray(), false, 0, {}},
        {"truncated archive", good.left(good.size() / 2), false, 0, {}},
        {"no main.xml", zipOf({{"other.xml", designText(kItem)}}), false, 0, {}},
        {"malformed XML", zipOf({{"main.xml", "<HomeDocument><entities>" + kItem}}), false, 0, {}},
        {"foreign or encoded text", zipOf({{"main.xml", "\x9a\x01 not a design"}}), false, 0, {}},
        {"elements nested without end", deeplyNestedLayers(200000), false, 0, {}},
        {"unknown element", designFile("<NoSuchClass saveId=\"2\"/>" + kItem), true, 1, {}},
        {"environment among entities", designFile("<HomeEnv/>" + kItem), true, 1, {}},
        {"material among entities", designFile("<RenderMaterial/>" + kItem), true, 1, {}},
        {"door among entities", designFile("<TestDoor/>" + kItem), true, 1, {}},
        {"layer among entities", designFile("<HomeDesignLayer id=\"5\"/>" + kItem), true, 1, {}},
        {"symbol entry among entities", designFile("<SymbolDefine/>" + kItem), true, 1, {}},
        {"document among entities", designFile("<HomeDocument/>" + kItem), true, 1, {}},
        {"wall among a wall's openings",
         designFile("<TestWall><attachments><TestWall/><TestDoor width=\"0.7\"/><TestItem/></attachments></TestWall>"),
         true, 1,
         [](HomeDocument* d, ISymbolManager*) {
             // The wall and the item are no openings and are skipped, and the door standing
             // between them is still read with its width.
             ASSERT_EQ(static_cast<TestWall*>(d->entities()[0])->doors().size(), 1u);
             EXPECT_FLOAT_EQ(static_cast<TestWall*>(d->entities()[0])->doors()[0]->width(), 0.7f);
         }},
        {"layer 999", designFile(kItem, "<layers><HomeDesignLayer id=\"999\" title=\"x\"/></layers>"), true, 1,
         [](HomeDocument* d, ISymbolManager*) { EXPECT_EQ(d->findLayer(999), nullptr); }},
        {"layer without id",
         designFile(kItem, "<layers><HomeDesignLayer title=\"no id\"><children><HomeDesignLayer/></children>"
                           "</HomeDesignLayer></layers>"),
         true, 1,
         [](HomeDocument* d, ISymbolManager*) {
             // A missing id counts as 0, which names an existing layer; the child, also without
             // one, gets a fresh id, 101.
             EXPECT_EQ(d->findLayer(0)->title(), QStringLiteral("no id"));
             ASSERT_EQ(d->findLayer(0)->children().size(), 1u);
             EXPECT_EQ(d->findLayer(0)->children()[0]->id(), 101);
         }},
        {"foreign element among layers", designFile(kItem, "<layers><HomeEnv id=\"0\" title=\"x\"/></layers>"), true,
         1, [](HomeDocument* d, ISymbolManager*) { EXPECT_EQ(d->findLayer(0)->title(), QStringLiteral("户型图")); }},
        {"foreign element under envs",
         designFile(kItem, "<envs><HomeDesignLayer directLightBrightness=\"7\"/></envs>"), true, 1,
         [](HomeDocument* d, ISymbolManager*) { EXPECT_FLOAT_EQ(d->getEnv()->directLightBrightness(), 1.0f); }},
        {"unknown symbols",
         designFile(kItem, "<embedSymbols><SymbolDefine title=\"no drawing\"/>"
                           "<HomeEnv><DxfSymbol symbolUrl=\"embed:x\"/></HomeEnv></embedSymbols>"),
         true, 1, [](HomeDocument*, ISymbolManager* s) { EXPECT_TRUE(embeddedSymbols(*s).empty()); }},
        {"missing embedded file",
         designFile("<TestItem texture=\"0123456789abcdef0123456789abcdef.png\"/>"), true, 1,
         [](HomeDocument* d, ISymbolManager*) {
             EXPECT_FALSE(static_cast<TestItem*>(d->entities()[0])->holdsTexture());
         }},
        {"entry embed/../x", zipOf({{"main.xml", designText(kItem)}, {"embed/../x", "escaped"}}), true, 1,
         [](HomeDocument*, ISymbolManager*) { EXPECT_TRUE(EmbedFileManager::instance().files().empty()); }},
        {"reference to no saved element",
         designFile("<TestItem saveId=\"1\" target=\"999\"/><TestItem saveId=\"2\" target=\"-7\"/>"), true, 2,
         [](HomeDocument* d, ISymbolManager*) {
             // Neither 999 nor -7 is the saveId of an element in the file, so both references stay
             // null.
             EXPECT_EQ(static_cast<TestItem*>(d->entities()[0])->target.get(), nullptr);
             EXPECT_EQ(static_cast<TestItem*>(d->entities()[1])->target.get(), nullptr);
         }},
    };

    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        newDesign();
        ASSERT_TRUE(writeFileBytes(c.file, path("hostile.homx")));

        EXPECT_EQ(doc()->load(path("hostile.homx")), c.read);

        EXPECT_EQ(doc()->entities().size(), c.entities);
        for (HomeEntityBase* entity : doc()->entities())
            EXPECT_TRUE(pickSet.contains(entity));
        // None of these files may add or remove a top-level layer, whether refused or read.
        EXPECT_EQ(layerIds(doc()->layers()), (std::vector<int>{0, 1, 2, 3, 4, 100}));
        EXPECT_NE(doc()->getEnv(), nullptr);
        if (!c.read) {
            EXPECT_TRUE(EmbedFileManager::instance().files().empty());
            EXPECT_TRUE(embeddedSymbols(*symbols).empty());
        }
        if (c.check)
            c.check(doc(), symbols.get());
        EXPECT_TRUE(doc()->save(path("after.homx")));
    }
    // Taken as a path below the folder, embed/../x would have landed here.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath("x")));
}

namespace {

// An object showing the symbol of that URL.
QByteArray objectShowing(const char* url)
{
    return QByteArray("<HomeObject saveId=\"1\" position=\"1,1,0\" symbolUrl=\"") + url + "\"/>";
}

// An embedded symbol entry of that URL whose drawing is `lines` lines to (x, x).
QByteArray symbolEntry(const char* url, int lines, const char* x)
{
    // All lines run from the origin to one point, so their number sets the weight of the drawing
    // and x decides whether it can be read.
    return QByteArray("<SymbolDefine title=\"s\" isEmbed=\"1\"><DxfSymbol symbolUrl=\"") + url + "\"><lines>"
           + QByteArray("<DL_LineData x1=\"0\" y1=\"0\" x2=\"").append(x).append("\" y2=\"").append(x).append("\"/>").repeated(lines)
           + "</lines></DxfSymbol></SymbolDefine>";
}

} // namespace

// A symbol is weighed by the drawing the library answers for its URL once the design is in:
// a shipped drawing before one the design embeds under the same URL, the first embedded one
// the open keeps, and none that only the design open now embeds, which the open removes.
TEST_F(DesignFileTest, ASymbolIsWeighedByTheDrawingTheOpenWillShow)
{
    const char* const shipped = "/innersymbol/double_bed.dxf";
    ASSERT_TRUE(symbols->shippedDrawings()->contains(QString::fromLatin1(shipped)));
    const auto heldUnits = [this](const QByteArray& entities, const QByteArray& embedded) {
        const QByteArray text = "<HomeDocument><entities>" + entities + "</entities><embedSymbols>" + embedded
                                + "</embedSymbols></HomeDocument>";
        EXPECT_TRUE(writeFileBytes(zipOf({{"main.xml", text}}), path("symbols.homx")));
        const DesignFile file(path("symbols.homx"));
        EXPECT_TRUE(file.isReadable());
        return file.countedHeldUnits();
    };
    // What the object adds to a design that embeds `embedded`.
    const auto objectUnits = [&](const char* url, const QByteArray& embedded) {
        // Subtracting the same design without the object cancels the cost of the embedded drawings
        // themselves.
        return heldUnits(objectShowing(url), embedded) - heldUnits(QByteArray(), embedded);
    };

    const QByteArray large = symbolEntry(shipped, 5000, "1000");
    // Were the 5000 embedded lines counted for the object, the left side would not match the
    // shipped drawing alone.
    EXPECT_EQ(objectUnits(shipped, large), objectUnits(shipped, QByteArray()));

    const QByteArray drawn = symbolEntry("embed:s.dxf", 5000, "1000");
    // 1e39 is beyond the largest float, about 3.4e38, so this entry cannot be kept and the one
    // behind it answers for the URL.
    const QByteArray unreadable = symbolEntry("embed:s.dxf", 1, "1e39");
    EXPECT_EQ(objectUnits("embed:s.dxf", unreadable + drawn), objectUnits("embed:s.dxf", drawn));

    // Measured while nothing answers for the URL, as the baseline for the repeat below.
    const std::size_t without = objectUnits("embed:s.dxf", QByteArray());
    XmlDocument open;
    ASSERT_TRUE(parseXmlBytes("<embedSymbols>" + drawn + "</embedSymbols>", open));
    symbols->loadEmbedSymbols(open.root());
    // The open design now has the drawing; the count must stay the same, since opening another
    // file would remove it.
    ASSERT_NE(symbols->getSymbol(QStringLiteral("embed:s.dxf")), nullptr);
    EXPECT_EQ(objectUnits("embed:s.dxf", QByteArray()), without);
}

// A file is read on a worker thread while the symbol library serves the GUI thread: the read
// weighs with the shipped drawings taken before it and asks nothing of the library.
TEST_F(DesignFileTest, TheReadAsksNothingOfTheSymbolLibrary)
{
    ASSERT_TRUE(writeFileBytes(zipOf({{"main.xml", "<HomeDocument><entities>" + objectShowing("/innersymbol/double_bed.dxf")
                                                       + "</entities></HomeDocument>"}}),
                               path("bed.homx")));
    const DesignFile::Context context = DesignFile::Context::ofProgram();
    const std::size_t withLibrary = DesignFile(path("bed.homx"), context).countedHeldUnits();
    // Two counts of zero would agree as well and make the comparison at the end meaningless.
    EXPECT_GT(withLibrary, 0u);
    // The context was taken before this reset, so the second read can only match if that context
    // is enough to weigh with.
    ServiceRegistry::instance()->reset();
    EXPECT_EQ(DesignFile(path("bed.homx"), context).countedHeldUnits(), withLibrary);
}
