/*
 * Follows an imported model through a design: its parts are printed as an XML list, the list and
 * the meshes are embedded as files, and an object that shows the model holds references to them.
 * Saving writes the embedded files that are still referenced, so the tests read the saved archive
 * back to learn what is held. The embedded files live in one shared manager, while objects and
 * undo commands pass materials between them. Objects put into the document are left to it; those
 * made outside it are destroyed by the test that made them.
 */
#include "document/DocumentFixture.h"
#include "document/DocumentTestSupport.h"

#include "document/contents/CustomModelCommand.h"
#include "document/contents/CustomModelParts.h"
#include "document/contents/FbxObjectEntity.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePointLight.h"
#include "document/storage/EmbedFile.h"
#include "document/materials/MaterialSlot.h"
#include "document/materials/RenderMaterial.h"
#include "document/storage/ZipArchive.h"

#include "foundation/WeakRef.h"
#include "foundation/XmlFile.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <iterator>

namespace {

// The fixed values differ from the defaults (position and rotation zero, scale one), so an
// attribute lost in printing or reading would show. The caller owns the part and ends it with
// destroyParts.
FbxObjectEntity* makePart(const QString& mesh, const char* name, float x)
{
    auto* part = new FbxObjectEntity;
    part->setRefMesh(mesh);
    part->setPlacement(Ogre::Vector3(x, 0, 0.5f), Ogre::Vector3(0, 0, 90), Ogre::Vector3(1, 1, 2));
    part->setObjectName(QString::fromUtf8(name));
    return part;
}

// Embeds a model of two parts that share one mesh; returns the part list's name.
QString embedSharedMeshModel(QString* meshName = nullptr)
{
    EmbedFileManager& files = EmbedFileManager::instance();
    // The length is given because the text holds a zero byte: 10 characters, the zero and 11 more
    // make 22. Without it QByteArray would stop at the zero and embed 10 bytes.
    const QString mesh = files.addFile(QByteArray("mesh bytes\0with a zero", 22), QString::fromLatin1(kMeshExtension));
    std::vector<FbxObjectEntity*> parts{makePart(mesh, "左腿", 0.1f), makePart(mesh, "右腿", 0.9f)};
    const QByteArray list = partListBytes(parts);
    // The printed list is all that is embedded, so the parts can go before the file is added.
    destroyParts(parts);
    if (meshName)
        *meshName = mesh;
    return files.addFile(list, QString::fromLatin1(kPartListExtension));
}

// Returns the embedded files of a saved design in archive order, without the six characters of
// "embed/", so that the names compare directly with those addFile returned.
std::vector<QString> embeddedEntries(const QString& path)
{
    std::vector<QString> names;
    const ZipArchive archive(path);
    for (const auto& entry : archive.entries()) {
        if (entry.name.startsWith(QStringLiteral("embed/")))
            names.push_back(entry.name.mid(6));
    }
    return names;
}

// A material whose diffuse texture is an embedded image.
RenderMaterial* texturedMaterial(const char* orginalName, const QString& image)
{
    // The "embed:" prefix makes the texture name a file of the design, so the material's use of
    // the image shows in the file's isReferenced().
    RenderMaterial* material = newSlotMaterial(orginalName);
    editStringField(*material, "diffuse", QStringLiteral("embed:") + image);
    return material;
}

} // namespace

using CustomModelTest = DocumentFixture;

TEST_F(CustomModelTest, APartListIsPrintedUnderEntitiesAndReadBackInOrder)
{
    const QString mesh = meshFileName("bytes");
    std::vector<FbxObjectEntity*> parts{makePart(mesh, "seat", 0.25f), makePart(mesh, "back", 0.75f)};
    const QByteArray text = partListBytes(parts);
    destroyParts(parts);
    EXPECT_TRUE(parts.empty());

    // Compares the start of the list down to the end of the first part: twelve decimals for a
    // number, tabs for indentation and a fixed order of attributes. The second part is covered by
    // reading the list back.
    EXPECT_TRUE(text.startsWith("<entities>\n\t<FbxObjectEntity refMesh=\"" + mesh.toLatin1()
                                + "\" pos=\"0.250000000000,0.000000000000,0.500000000000\" "
                                  "rotate=\"0.000000000000,0.000000000000,90.000000000000\" "
                                  "scale=\"1.000000000000,1.000000000000,2.000000000000\" objectName=\"seat\"/>\n"))
        << text.constData();

    XmlDocument xml;
    ASSERT_TRUE(parseXmlBytes(text, xml));
    std::vector<FbxObjectEntity*> read;
    loadFbxObjectEntities(read, xml.root());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->objectName(), QStringLiteral("seat"));
    EXPECT_EQ(read[1]->objectName(), QStringLiteral("back"));
    EXPECT_EQ(read[0]->getRefMesh(), read[1]->getRefMesh());
    // Exact comparison works here because 0.75 and 0.5 have exact binary forms and survive
    // printing with twelve decimals.
    EXPECT_EQ(read[1]->pos(), Ogre::Vector3(0.75f, 0, 0.5f));
    destroyParts(read);
}

// Names come from imported files and may hold any character; a strict XML reader must still
// accept the part list. Characters XML 1.0 cannot hold are left out, tab, line feed and
// carriage return kept (as references, since a reader turns them into blanks in a value).
TEST_F(CustomModelTest, APartListIsWellFormedXmlWhateverTheNamesHold)
{
    // `name` is what the part is given and `kept` what both readers must return. In the first case
    // the control characters at either end vanish and "lamp" remains; a name made up of nothing
    // but such characters still yields a part, so the count stays the same.
    struct Case {
        const char* name;
        const char* kept;
    } cases[] = {
        {"\x01lamp\x1f", "lamp"},
        {"a\tb\nc\rd", "a\tb\nc\rd"},
        {"<&>\"' \x7f", "<&>\"' \x7f"},
        {"x\xef\xbf\xbey\xef\xbf\xbfz\xef\xbf\xbd", "xyz\xef\xbf\xbd"}, // U+FFFE, U+FFFF; U+FFFD stays
        {"\x0b\x0c\x1b", ""},
        {"柜门\x08", "柜门"},
    };
    std::vector<FbxObjectEntity*> parts;
    for (const Case& c : cases)
        parts.push_back(makePart(meshFileName("bytes"), c.name, 0));
    const QByteArray text = partListBytes(parts);
    destroyParts(parts);

    QXmlStreamReader strict(text);
    QStringList names;
    // The first call enters the root and the following ones step through its children. A part must
    // be skipped to its end tag, because readNextStartElement returns false on an end tag and the
    // loop would stop after the first part.
    while (strict.readNextStartElement()) {
        if (strict.name() == QLatin1String("FbxObjectEntity")) {
            names << strict.attributes().value(QLatin1String("objectName")).toString();
            strict.skipCurrentElement();
        }
    }
    // The loop also ends on a parse error, so the error is looked at before the names are trusted
    // to be complete.
    ASSERT_FALSE(strict.hasError()) << strict.errorString().toStdString() << "\n" << text.constData();

    // The same bytes then go through the program's own parser, which must agree with the strict
    // one.
    XmlDocument xml;
    ASSERT_TRUE(parseXmlBytes(text, xml));
    std::vector<FbxObjectEntity*> read;
    loadFbxObjectEntities(read, xml.root());
    // Both counts are asserted, not just expected, since the loop below indexes the two lists by
    // case.
    ASSERT_EQ(names.size(), static_cast<int>(std::size(cases)));
    ASSERT_EQ(read.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(names[static_cast<int>(i)], QString::fromUtf8(cases[i].kept)) << i;
        EXPECT_EQ(read[i]->objectName(), QString::fromUtf8(cases[i].kept)) << i;
    }
    destroyParts(read);
}

TEST_F(CustomModelTest, ReadersTakeAnyRootSkipOtherChildrenAndKeepInitialValuesOfMissingAttributes)
{
    XmlDocument xml;
    // The root is called "model" here and an unrelated child stands between the parts. The first
    // part has just its mesh, so position and rotation stay zero and the scale stays one; a scale
    // of zero would make the part vanish.
    ASSERT_TRUE(parseXmlBytes("<model><FbxObjectEntity refMesh=\"a.mesh\"/><Note/>"
                              "<FbxObjectEntity refMesh=\"b.mesh\" pos=\"1,2,3\"/></model>",
                              xml));
    std::vector<FbxObjectEntity*> parts;
    loadFbxObjectEntities(parts, xml.root());
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->getRefMesh(), QStringLiteral("a.mesh"));
    EXPECT_EQ(parts[0]->pos(), Ogre::Vector3::ZERO);
    EXPECT_EQ(parts[0]->rotate(), Ogre::Vector3::ZERO);
    EXPECT_EQ(parts[0]->scale(), Ogre::Vector3::UNIT_SCALE);
    EXPECT_EQ(parts[1]->pos(), Ogre::Vector3(1, 2, 3));
    destroyParts(parts);
}

TEST_F(CustomModelTest, MeshFilesAreNamedByTheDigestOfTheirBytes)
{
    const QString name = meshFileName("mesh data");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}\\.mesh$")).match(name).hasMatch()) << name.toStdString();
    EXPECT_EQ(meshFileName("mesh data"), name);
    EXPECT_NE(meshFileName("other data"), name);
    // Adding a file must arrive at the same name that meshFileName computes without adding, or
    // part lists would name meshes that cannot be found.
    EXPECT_EQ(EmbedFileManager::instance().addFile("mesh data", QString::fromLatin1(kMeshExtension)), name);
    // The same bytes again add no file.
    EmbedFileManager::instance().addFile("mesh data", QString::fromLatin1(kMeshExtension));
    // The count of one also relies on the manager holding no other file when the test begins.
    EXPECT_EQ(EmbedFileManager::instance().files().size(), 1u);
}

TEST_F(CustomModelTest, AnObjectHoldsThePartListAndEachMeshItNamesWhileItUsesThem)
{
    QString mesh;
    const QString model = embedSharedMeshModel(&mesh);
    auto* object = new HomeObject;
    object->setSymbolSize(Vector2(1000, 1000));
    doc()->addEntity(object);
    // Both listeners are connected after the object is set up and added, so they count what
    // setCustomModel causes and nothing earlier.
    FieldChangeRecorder fields;
    object->fieldChanged.connect(&fields, &FieldChangeRecorder::onChanged);
    int geometry = 0;
    object->geometryChanged.connect([&](HomeEntityBase*) { ++geometry; });

    object->setCustomModel(model, nullptr);

    // One change is announced for the whole switch. The geometry signal stays silent because the
    // plan symbol keeps its size whatever model is shown.
    EXPECT_EQ(fields.count, 1);
    EXPECT_EQ(fields.lastName, "customModel");
    EXPECT_EQ(geometry, 0);
    EXPECT_TRUE(object->getMaterials().empty());
    ASSERT_NE(object->customModelRef(), nullptr);
    EXPECT_EQ(object->customModelRef()->file->name, model);
    // Two parts name the same mesh, yet one reference is held: the references are per file, not
    // per part.
    ASSERT_EQ(object->meshRefs().size(), 1u);
    EXPECT_EQ(object->meshRefs()[0]->file->name, mesh);

    ASSERT_TRUE(doc()->save(path("with.homx")));
    EXPECT_EQ(embeddedEntries(path("with.homx")), (std::vector<QString>{mesh, model}));

    // An empty name removes the model. The files drop out of the next save because the object
    // gives up its references, without being removed from the manager by the test.
    object->setCustomModel(QString(), nullptr);
    EXPECT_EQ(object->customModelRef(), nullptr);
    EXPECT_TRUE(object->meshRefs().empty());
    ASSERT_TRUE(doc()->save(path("without.homx")));
    EXPECT_TRUE(embeddedEntries(path("without.homx")).empty());
}

// Objects, lamps and point lights that show one model share one reading of its part list,
// which follows the design's bytes under the list's name.
TEST_F(CustomModelTest, ObjectsThatShowOneModelShareOneReadingOfItsPartList)
{
    const QString model = embedSharedMeshModel();
    // Keeps the bytes past the clear() below, which takes the file away from the manager.
    const QByteArray list = EmbedFileManager::instance().findFile(model)->data;
    std::vector<HomeObject*> objects{new HomeObject, new HomeLampLight, new HomePointLight};
    for (HomeObject* object : objects)
        object->setCustomModel(model, nullptr);
    // This pointer is kept to the end on purpose: while the old reading is alive, a new one cannot
    // get the same address, which makes the comparison with `again` meaningful.
    const std::shared_ptr<const CustomModelParts> reading = objects[0]->customModelParts();
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->parts().size(), 2u);
    EXPECT_EQ(reading->meshes().size(), 1);
    for (HomeObject* object : objects)
        EXPECT_EQ(object->customModelParts(), reading) << object->className();
    EXPECT_EQ(CustomModelParts::read(model), reading);

    // Another design's file of that name is read anew.
    EmbedFileManager::instance().clear();
    // Building from pointer and size copies the bytes, so the file comes back with equal content
    // under the same name but in a buffer of its own. Passing `list` itself would share the old
    // buffer.
    EmbedFileManager::instance().addFile(QByteArray(list.constData(), list.size()), QString::fromLatin1(kPartListExtension));
    const std::shared_ptr<const CustomModelParts> again = CustomModelParts::read(model);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, reading);
    for (HomeObject* object : objects)
        object->destroy();
}

// Parts and part lists that name files the design lacks, or that cannot be read, leave the
// object in the design with its symbol; what exists is still held, and the embedded bytes
// stay as they were.
TEST_F(CustomModelTest, MissingFilesAndUnreadablePartListsAreSkipped)
{
    EmbedFileManager& files = EmbedFileManager::instance();
    const QString mesh = files.addFile("a mesh", QString::fromLatin1(kMeshExtension));
    // The first part names a mesh that was embedded, the second one that was not. One mesh
    // reference must result, so a missing file does not cost the object the meshes that exist.
    const QByteArray oneMissing = "<entities><FbxObjectEntity refMesh=\"" + mesh.toLatin1()
                                  + "\"/><FbxObjectEntity refMesh=\"0123.mesh\"/></entities>";
    const QByteArray broken = "<entities><FbxObjectEntity refMesh=\"x\"></entities>";
    struct Case {
        const char* name;
        QString model;
        bool holdsList;
        std::size_t meshes;
    } cases[] = {
        {"no such part list", QStringLiteral("ffff.metascene"), false, 0},
        {"a missing mesh", files.addFile(oneMissing, QStringLiteral("metascene")), true, 1},
        {"not well-formed", files.addFile(broken, QStringLiteral("metascene")), true, 0},
        {"no parts", files.addFile("<entities/>", QStringLiteral("metascene")), true, 0},
    };
    // The name is kept in every case, even where no file carries it. A list that exists is held
    // although it cannot be parsed or has no parts, so a save does not drop it.
    for (const Case& c : cases) {
        auto* object = new HomeObject;
        object->setCustomModel(c.model, nullptr);
        EXPECT_EQ(object->customModel(), c.model) << c.name;
        EXPECT_EQ(object->customModelRef() != nullptr, c.holdsList) << c.name;
        EXPECT_EQ(object->meshRefs().size(), c.meshes) << c.name;
        object->destroy();
    }
    EXPECT_EQ(files.findFile(cases[2].model)->data, broken);

    // Repeats the malformed list through loading, as when a design with such a file is opened. The
    // text is declared before the document because rapidxml nodes point into the text they were
    // parsed from.
    std::string text = "<HomeObject customModel=\"" + cases[2].model.toStdString() + "\"><materials/></HomeObject>";
    rapidxml::xml_document<> document;
    auto* loaded = new HomeObject;
    loaded->loadXml(parseElement(document, text));
    EXPECT_EQ(loaded->customModel(), cases[2].model);
    loaded->destroy();
}

// Undo and redo swap everything the new model changed: its name, the materials and the scale
// the 3D view gives the object once it has loaded the model. Only the materials the object
// uses keep their images in the design; those an undo step holds are saved with none.
TEST_F(CustomModelTest, UndoAndRedoSwapNameMaterialsAndScaleAndTheCommandEndsWhatItHolds)
{
    EmbedFileManager& files = EmbedFileManager::instance();
    const QString oldImage = files.addFile("old image", QStringLiteral("png"));
    const QString newImage = files.addFile("new image", QStringLiteral("png"));
    const QString model = embedSharedMeshModel();
    auto* object = new HomeObject;
    object->setSymbolSize(Vector2(1000, 500));
    RenderMaterial* oldMaterial = texturedMaterial("wood", oldImage);
    object->addMaterial(oldMaterial);
    doc()->addEntity(object);
    // The weak reference turns false when the material is destroyed, which shows the moment the
    // command lets go of it.
    WeakRef<RenderMaterial> oldRef(oldMaterial);
    // Gives the use of the old and the new image, in this order. It asks the manager anew at each
    // call, so the same line serves after the edit, the undo and the redo.
    const auto imagesInUse = [&] {
        return std::make_pair(files.findFile(oldImage)->isReferenced(), files.findFile(newImage)->isReferenced());
    };

    // As the import does: the command first, then the new model, which the 3D view fits.
    commands.push(new CustomModelCommand(object));
    // The object takes over these very materials: later checks compare pointers, not contents.
    const std::vector<RenderMaterial*> newMaterials{texturedMaterial("leather", newImage)};
    object->setCustomModel(model, &newMaterials);
    // The symbol of 1000 by 500 counts as 1 by 0.5, so a size of 1.5 by 0.25 gives the scales 1.5
    // / 1 = 1.5 and 0.25 / 0.5 = 0.5; the height keeps 1.
    object->setCustomModelSize(1.5f, 0.25f);
    WeakRef<RenderMaterial> newRef(newMaterials[0]);
    EXPECT_EQ(object->getMaterials(), newMaterials);
    // The old material is alive in the command at this point, but its image no longer counts as
    // used.
    EXPECT_EQ(imagesInUse(), std::make_pair(false, true));
    const Ogre::Vector3 fitted = object->getCustomModelScale();
    EXPECT_EQ(fitted, Ogre::Vector3(1.5f, 0.5f, 1));

    commands.undo();
    EXPECT_TRUE(object->customModel().isEmpty());
    EXPECT_EQ(object->getMaterials(), std::vector<RenderMaterial*>{oldMaterial});
    EXPECT_EQ(object->customModelRef(), nullptr);
    EXPECT_EQ(object->getCustomModelScale(), Ogre::Vector3::UNIT_SCALE);
    EXPECT_EQ(imagesInUse(), std::make_pair(true, false));
    ASSERT_TRUE(doc()->save(path("undone.homx")));
    // Neither the part list nor its mesh is saved, as the object has given up both.
    EXPECT_EQ(embeddedEntries(path("undone.homx")), std::vector<QString>{oldImage});

    // Redo has to bring the fitted scale back by itself, since setCustomModelSize is not called a
    // second time.
    commands.redo();
    EXPECT_EQ(object->customModel(), model);
    EXPECT_EQ(object->getMaterials(), newMaterials);
    EXPECT_EQ(object->meshRefs().size(), 1u);
    EXPECT_EQ(object->getCustomModelScale(), fitted);
    EXPECT_EQ(imagesInUse(), std::make_pair(false, true));

    // Ending the command ends the materials it held.
    ASSERT_TRUE(oldRef);
    // After a redo the command holds the old material and the object the new one, so clearing must
    // end the first and spare the second. After an undo the roles would be the other way round.
    commands.clear();
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(newRef);
    ASSERT_TRUE(doc()->save(path("after.homx")));
    const std::vector<QString> saved = embeddedEntries(path("after.homx"));
    // The images are counted one by one because this save also contains the mesh and the part
    // list.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), oldImage), 0);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), newImage), 1);
}

TEST_F(CustomModelTest, ACommandEndedBeforeTheEditLeavesTheObjectsMaterialsAlone)
{
    auto* object = new HomeObject;
    RenderMaterial* material = newSlotMaterial("wood");
    object->addMaterial(material);
    doc()->addEntity(object);
    WeakRef<RenderMaterial> ref(material);

    // No new model was set, so the object still uses the material. A command that destroyed
    // whatever it saw at construction would leave the object with a dangling pointer.
    delete new CustomModelCommand(object);

    // Checked first, since the comparison below looks at the pointer alone and would hold even for
    // a destroyed material.
    EXPECT_TRUE(ref);
    EXPECT_EQ(object->getMaterials(), std::vector<RenderMaterial*>{material});
}
