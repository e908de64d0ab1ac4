/*
 * Checks the package format and the import without any network: a model is stored from a part list
 * and mesh files, packed into a zip, and applied to an object again. Two promises run through the
 * tests. A success is one undo step that covers model and materials together, and a refusal leaves
 * the object, the embedded files and the history as they were. File names are digests of the
 * content, so the tests compute the expected names from the bytes instead of reading them from the
 * result.
 */
#include "SharedModelFixture.h"

#include "document/contents/HomeLampLight.h"
#include "document/home/CustomModelFit.h"
#include "document/home/EntityHoldings.h"
#include "document/storage/ZipArchive.h"
#include "web/SharedModelActions.h"

#include <QFileInfo>
#include <functional>

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class SharedModelPackageTest : public SharedModelFixture {};

// Keeps the archive's own order, so a comparison also fixes the order in which the entries were
// written.
QStringList entryNames(const QByteArray& zip)
{
    QStringList names;
    const ZipArchive archive = ZipArchive::fromData(zip);
    for (const ZipEntry& entry : archive.entries())
        names.append(entry.name);
    return names;
}

} // namespace

TEST_F(SharedModelPackageTest, AnImportIsStoredUnderItsDigestsAsOneUndoStep)
{
    // A material made for the old model, to show that an import clears the list and that undo
    // restores it.
    object->addMaterial(material("old", "inner:/wood.jpg"));
    const QString mesh = importSharedMeshModel(object);
    // The expected name is worked out from a part list built again here, so this also holds the
    // list to identical bytes.
    EXPECT_EQ(object->customModel(), embedFileName(partList({mesh, mesh}), kPartListExtension));
    EXPECT_NE(EmbedFileManager::instance().findFile(mesh), nullptr);
    EXPECT_TRUE(object->getMaterials().empty());
    EXPECT_EQ(commands.undoCount(), 1);
    const std::size_t files = EmbedFileManager::instance().files().size();
    // One part list and one mesh, although two parts show that mesh.
    EXPECT_EQ(files, 2u);

    // The same bytes give the same names, so the second import adds no file. It is still an action
    // of the user and gets an undo step of its own.
    importSharedMeshModel(object);
    EXPECT_EQ(EmbedFileManager::instance().files().size(), files);
    EXPECT_EQ(commands.undoCount(), 2);
    // Two undos pass both imports and end at the state before the first, with no model and the old
    // material.
    commands.undo();
    commands.undo();
    EXPECT_TRUE(object->customModel().isEmpty());
    ASSERT_EQ(object->getMaterials().size(), 1u);
    EXPECT_EQ(object->getMaterials()[0]->diffuse(), QStringLiteral("inner:/wood.jpg"));
}

TEST_F(SharedModelPackageTest, MeshFilesNotNamedByTheirBytesAreRefusedAndNothingIsStored)
{
    QString error;
    // The part list and the file agree on "x.mesh", so the missing digest is the one ground for
    // refusal. The part list must not be stored either, although nothing is wrong with it.
    EXPECT_FALSE(storeImportedModel(object, partList({"x.mesh"}), {{"x.mesh", "bytes"}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(EmbedFileManager::instance().files().empty());
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(SharedModelPackageTest, ThePackageHoldsEachMeshAndEmbeddedTextureOnce)
{
    const QString mesh = importSharedMeshModel(object);
    const QString texture = EmbedFileManager::instance().addFile(colourPng(Qt::red), "png");
    object->addMaterial(material("seat", "embed:" + texture));
    // A second use of the same embedded texture, which must not lead to a second entry. The inner:
    // paths name the program's library, which the receiver has as well, so those pictures are not
    // packed.
    object->addMaterial(material("back", "embed:" + texture, "inner:/normals/cloth.png"));
    object->addMaterial(material("leg", "inner:/wood.jpg"));

    QString error;
    const QByteArray zip = buildSharedModelPackage(object, &error);
    ASSERT_FALSE(zip.isEmpty()) << error.toStdString();
    EXPECT_EQ(entryNames(zip),
              QStringList({"metaScene.xml", "meshs/" + mesh, "materials.xml", "textures/" + texture}));
    const ZipArchive archive = ZipArchive::fromData(zip);
    // The stored part list goes in byte for byte. Writing it anew could change its digest, and
    // with it the model's name at the receiver.
    EXPECT_EQ(archive.entryData("metaScene.xml"), EmbedFileManager::instance().findFile(object->customModel())->data);
    EXPECT_TRUE(archive.entryData("materials.xml").startsWith("<materials>"));
    // All three materials are written, though they share a single packed texture.
    EXPECT_EQ(archive.entryData("materials.xml").count("<RenderMaterial"), 3);
}

TEST_F(SharedModelPackageTest, AModelMissingAFileOrWithoutCustomModelIsNotPacked)
{
    QString error;
    // The same object passes through three states: no custom model, a part list whose mesh is
    // absent, and a complete model whose texture is absent.
    EXPECT_TRUE(buildSharedModelPackage(object, &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("系统默认的模型资源不能分享"));

    const QString mesh = meshFileName("never stored");
    const QString list = EmbedFileManager::instance().addFile(partList({mesh}), kPartListExtension);
    // Sets the model directly, because storeImportedModel takes the mesh files along with the list
    // and would not leave this gap.
    object->setCustomModel(list, nullptr);
    EXPECT_TRUE(buildSharedModelPackage(object, &error).isEmpty());
    EXPECT_TRUE(error.contains(mesh));

    // A complete import replaces the broken model, so the texture is the one file still missing
    // and the error must name it.
    importSharedMeshModel(object);
    object->addMaterial(material("seat", "embed:" + embedFileName("gone", "png")));
    EXPECT_TRUE(buildSharedModelPackage(object, &error).isEmpty());
    EXPECT_TRUE(error.contains(embedFileName("gone", "png")));
}

TEST_F(SharedModelPackageTest, APackageAppliesItsModelAndMaterialsAsOneUndoStep)
{
    const QString mesh = importSharedMeshModel(object, "shared mesh");
    const QString texture = EmbedFileManager::instance().addFile(colourPng(Qt::blue), "png");
    object->addMaterial(material("seat", "embed:" + texture));
    const QByteArray zip = buildSharedModelPackage(object);
    // Remembered by name; the receiver must arrive at the same one, since the part list has the
    // same bytes there.
    const QString model = object->customModel();

    // Another design: none of the files exist there.
    EmbedFileManager::instance().clear();
    HomeObject* receiver = newObject();
    receiver->addMaterial(material("mine", "inner:/stone.jpg"));
    // Empties the history after the receiver's own material was added, so the count of 1 below
    // belongs to the package alone.
    commands.clear();
    QString error;
    ASSERT_TRUE(applySharedModelPackage(receiver, zip, &error)) << error.toStdString();
    EXPECT_EQ(receiver->customModel(), model);
    EXPECT_NE(EmbedFileManager::instance().findFile(mesh), nullptr);
    EXPECT_EQ(EmbedFileManager::instance().findFile(texture)->data, colourPng(Qt::blue));
    ASSERT_EQ(receiver->getMaterials().size(), 1u);
    EXPECT_EQ(receiver->getMaterials()[0]->diffuse(), "embed:" + texture);
    EXPECT_EQ(commands.undoCount(), 1);
    // The single step takes back both changes: the model goes and the receiver's own material
    // returns.
    commands.undo();
    EXPECT_TRUE(receiver->customModel().isEmpty());
    ASSERT_EQ(receiver->getMaterials().size(), 1u);
    EXPECT_EQ(receiver->getMaterials()[0]->diffuse(), QStringLiteral("inner:/stone.jpg"));
}

TEST_F(SharedModelPackageTest, APackageWithoutMaterialsGivesNoMaterials)
{
    const QString mesh = meshFileName("m");
    ZipArchive archive;
    archive.addEntry("metaScene.xml", partList({mesh}));
    archive.addEntry("meshs/" + mesh, "m");
    // An entry that the format does not know is passed over and does not spoil the package.
    archive.addEntry("readme.txt", "ignored");
    object->addMaterial(material("mine", "inner:/stone.jpg"));
    ASSERT_TRUE(applySharedModelPackage(object, archive.toData()));
    EXPECT_FALSE(object->customModel().isEmpty());
    // Without materials.xml the old materials are dropped, not kept, since they belonged to the
    // model that was replaced.
    EXPECT_TRUE(object->getMaterials().empty());
}

// A shared package comes from anyone: its materials may show the package's own textures and
// the program's library, never a file of the receiver's machine.
TEST_F(SharedModelPackageTest, MaterialsMayNameOnlyThePackageAndTheLibrary)
{
    const QString mesh = meshFileName("m");
    const QString texture = embedFileName("picture", "png");
    // Each package is sound apart from the two texture paths, so a refusal can be put down to
    // them.
    const auto package = [&](const QString& diffuse, const QString& normalMap) {
        ZipArchive archive;
        archive.addEntry("metaScene.xml", partList({mesh}));
        archive.addEntry("meshs/" + mesh, "m");
        archive.addEntry("materials.xml", QStringLiteral("<materials><RenderMaterial orginalName=\"m\" diffuse=\"%1\" "
                                                         "normalMap=\"%2\"/></materials>")
                                              .arg(diffuse, normalMap)
                                              .toUtf8());
        archive.addEntry("textures/" + texture, "picture");
        return archive.toData();
    };
    // The bad path sits in diffuse in some cases and in normalMap in others, so checking one field
    // would not be enough. "inner:sofa/../../../etc/passwd.png" goes one folder down and three up,
    // which ends two levels above the library. The last two rows show that proper paths and empty
    // ones still pass.
    const struct {
        const char* what;
        QString diffuse, normalMap;
        bool applies;
    } cases[] = {
        {"a file of the machine", "/etc/passwd.png", "", false},
        {"a path climbing out", "", "../../../../root/secret.jpg", false},
        {"the library's name for the root", "inner:/etc/passwd.png", "", false},
        {"a library path climbing out", "embed:" + texture, "inner:sofa/../../../etc/passwd.png", false},
        {"another scheme", "file:///etc/passwd.png", "", false},
        {"the package's texture and the library's", "embed:" + texture, "inner:sofa/leather.jpg", true},
        {"no texture", "", "", true},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the check for no files at all is about this package and not an
        // earlier one.
        EmbedFileManager::instance().clear();
        HomeObject* receiver = newObject();
        const int undoSteps = commands.undoCount();
        QString error;
        EXPECT_EQ(applySharedModelPackage(receiver, package(c.diffuse, c.normalMap), &error), c.applies) << c.what;
        if (c.applies)
            continue;
        // The text must come from the rule about paths; a refusal on some other ground would not
        // show that the rule works.
        EXPECT_TRUE(error.contains("library")) << c.what << ": " << error.toStdString();
        EXPECT_TRUE(receiver->customModel().isEmpty()) << c.what;
        EXPECT_TRUE(EmbedFileManager::instance().files().empty()) << c.what;
        EXPECT_EQ(commands.undoCount(), undoSteps) << c.what;
    }
}

TEST_F(SharedModelPackageTest, TheReproducerNamingTheMachinesFilesIsRefused)
{
    const QByteArray zip = readFileBytes(QStringLiteral(HOMEDESIGN_TEST_DATA "/hostile/pkg_material_paths.zip"));
    // An unreadable file would give empty bytes, which are refused as well, and the test would
    // then pass without having tried the package.
    ASSERT_FALSE(zip.isEmpty());
    EXPECT_FALSE(applySharedModelPackage(object, zip));
    EXPECT_TRUE(object->customModel().isEmpty());
    EXPECT_TRUE(object->getMaterials().empty());
    EXPECT_TRUE(EmbedFileManager::instance().files().empty());
    EXPECT_EQ(commands.undoCount(), 0);
}

TEST_F(SharedModelPackageTest, DefaultMaterialsAreWrittenBesideTheSymbolsModel)
{
    object->addMaterial(material("seat", "inner:/cloth.jpg"));
    const QString model = symbols->getResPath3d(object->symbolUrl());
    ASSERT_TRUE(model.startsWith('/'));
    // The model's path starts with a slash but counts from the program folder, so the two are
    // joined as they stand: a model at /a/b/c would have its materials in /a/b below that folder.
    const QString folder = programFolder.path() + QFileInfo(model).path();
    // The fixture copies just the files directly inside the library, so the model's own folder may
    // not exist yet.
    QDir().mkpath(folder);
    ASSERT_TRUE(saveMaterialsAsDefault(object));
    const QByteArray written = readFileBytes(folder + "/materials.xml");
    EXPECT_TRUE(written.startsWith("<materials>"));
    EXPECT_TRUE(written.contains("inner:/cloth.jpg"));
}

// A model that would make the design one its open refuses is neither imported nor applied from
// a download: the user is told why, and the design keeps its model, its files and its history.
TEST_F(SharedModelPackageTest, AModelTheOpenWouldRefuseIsNeitherImportedNorDownloaded)
{
    const QByteArray mesh = "mesh bytes\0one";
    const QString meshName = meshFileName(mesh);
    // The parts of the largest model one object may show, and of one part more.
    std::size_t parts = 0;
    // Finds the limit from the rule itself, so the test still fits if the limit changes. The loop
    // stops at the last count that is allowed: parts is accepted and parts + 1 is the first one
    // too many.
    while (EntityHoldings::modelUnits(parts + 1, parts + 1) <= EntityHoldings::kMaxModelUnits)
        ++parts;
    // Both ways in are given the same signature, so one loop can hold the import and the download
    // to the same rule.
    const auto download = [&](HomeObject* target, const QByteArray& list, QString* error, bool* noRoom) {
        ZipArchive archive;
        archive.addEntry("metaScene.xml", list);
        archive.addEntry("meshs/" + meshName, mesh);
        return applySharedModelPackage(target, archive.toData(), error, noRoom);
    };
    const auto import = [&](HomeObject* target, const QByteArray& list, QString* error, bool* noRoom) {
        return storeImportedModel(target, list, {{meshName, mesh}}, error, noRoom);
    };
    // Repeats one name, so the number of parts grows while a single small mesh file is enough.
    const auto meshes = [&](std::size_t count) {
        QStringList names;
        for (std::size_t i = 0; i < count; ++i)
            names.append(meshName);
        return names;
    };
    const std::function<bool(HomeObject*, const QByteArray&, QString*, bool*)> ways[] = {import, download};
    for (const auto& apply : ways) {
        auto* lamp = new HomeLampLight;
        // Made without newObject, so it is handed to the fixture here to be destroyed with the
        // others.
        objects.push_back(lamp);
        // The lamp class is tried beside the plain object, as the limit has to hold for both.
        for (HomeObject* target : {newObject(), static_cast<HomeObject*>(lamp)}) {
            SCOPED_TRACE(target->className());
            // The checks for no files and no undo steps are absolute, so what the previous
            // accepted model left behind has to go first.
            EmbedFileManager::instance().clear();
            commands.clear();
            QString error;
            bool noRoom = false;
            ASSERT_FALSE(apply(target, partList(meshes(parts + 1)), &error, &noRoom));
            // This flag sets a model that is too large apart from a damaged package, and the text
            // must be the one meant for that case.
            EXPECT_TRUE(noRoom);
            EXPECT_EQ(error, customModelTooLargeText());
            EXPECT_TRUE(target->customModel().isEmpty());
            EXPECT_TRUE(EmbedFileManager::instance().files().empty());
            EXPECT_EQ(commands.undoCount(), 0);

            // One part fewer reaches the limit without passing it and must be accepted. The same
            // target is used, which shows that the refusal left it in working order.
            EXPECT_TRUE(apply(target, partList(meshes(parts)), &error, &noRoom))
                << error.toStdString();
            EXPECT_FALSE(target->customModel().isEmpty());
        }
    }
}
