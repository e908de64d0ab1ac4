#include "BoxModel.h"
#include "StandInFurnitureFixture.h"
#include "support/BlankPng.h"
#include "support/MessageBoxAnswer.h"

#include "document/contents/FbxObjectEntity.h"
#include "document/materials/MaterialSlot.h"
#include "document/materials/RenderMaterial.h"
#include "document/storage/ZipArchive.h"
#include "foundation/Files.h"
#include "foundation/XmlFile.h"
#include "web/SharedModelActions.h"
#include "web/SharedModelPackage.h"

#include <QTemporaryDir>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a saved design holds: its entries by name and bytes, in order. The entries' dates say
// when the file was written, not what it holds, and are left out.
using Entries = std::vector<std::pair<std::string, std::string>>;

Entries entriesOf(const QString& path)
{
    const ZipArchive archive(path);
    EXPECT_TRUE(archive.errorString().isEmpty()) << archive.errorString().toStdString();
    Entries entries;
    for (const ZipEntry& entry : archive.entries())
        entries.emplace_back(entry.name.toStdString(), entry.data.toStdString());
    return entries;
}

// Every attribute of the design's furniture object, by name, and its materials as written.
std::map<std::string, std::string> objectFields(const QString& path)
{
    XmlDocument document;
    std::map<std::string, std::string> fields;
    if (!parseXmlBytes(ZipArchive(path).entryData("main.xml"), document, "saved design") || !document.root())
        return fields;
    for (auto* section = document.root()->first_node(); section; section = section->next_sibling()) {
        for (auto* element = section->first_node("HomeObject"); element; element = element->next_sibling("HomeObject")) {
            for (auto* attribute = element->first_attribute(); attribute; attribute = attribute->next_attribute())
                fields[attribute->name()] = attribute->value();
            std::string materials;
            for (auto* material = element->first_node("materials") ? element->first_node("materials")->first_node()
                                                                     : nullptr;
                 material; material = material->next_sibling()) {
                for (auto* attribute = material->first_attribute(); attribute; attribute = attribute->next_attribute())
                    materials += std::string(attribute->name()) + "=" + attribute->value() + " ";
                materials += "| ";
            }
            fields["(materials)"] = materials;
        }
    }
    return fields;
}

// A furniture object shown in 3D, the stand-in web service sharing one model: a box larger
// than the object's symbol, with a textured material.
class SharedModelUndoGlTest : public StandInFurnitureFixture {
protected:
    void SetUp() override
    {
        StandInFurnitureFixture::SetUp();
        ASSERT_TRUE(standIn.seedModel(QStringLiteral("大柜子"), kSofa, sharedPackage()));
        // What making the package stored is no part of the design that downloads it.
        EmbedFileManager::instance().clear();
    }

    QByteArray sharedPackage()
    {
        auto* sharer = new HomeObject;
        const QByteArray mesh = boxMesh(Ogre::Vector3(2.4f, 1.5f, 0.9f));
        FbxObjectEntity part;
        part.setRefMesh(meshFileName(mesh));
        part.setObjectName(QStringLiteral("box"));
        part.setPlacement(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3(1, 1, 1));
        std::vector<FbxObjectEntity*> parts{&part};
        EXPECT_TRUE(storeImportedModel(sharer, partListBytes(parts), {{meshFileName(mesh), mesh}}));
        commands.clear();
        texture = EmbedFileManager::instance().addFile(blankPng(16, 16), "png");
        RenderMaterial* material = newSlotMaterial("box_0");
        EntityBase::Field* diffuse = material->classDefinition()->findField("diffuse");
        diffuse->value<QString>(material) = "embed:" + texture;
        material->fieldChanged.emit(diffuse, material);
        sharer->addMaterial(material);
        const QByteArray package = buildSharedModelPackage(sharer);
        sharer->destroy();
        return package;
    }

    QString save(const char* name)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(HomeDocument::current()->save(path));
        return path;
    }

    const QString kSofa = QStringLiteral("/innersymbol/sofa_3.dxf");
    QTemporaryDir folder;
    QString texture;
};

} // namespace

// Downloaded and undone, the design is the one saved before the download; redone, the one
// saved after it.
TEST_F(SharedModelUndoGlTest, UndoOfADownloadGivesBackTheDesignAsItWasAndRedoTheDownloadedOne)
{
    HomeObject* object = addObject(kSofa);
    const Vector2 footprint = object->size();
    const QString before = save("before.homx");

    MessageBoxAnswer failure(2000);
    downloadSharedModel(nullptr, object, "/shared/1/model.zip", "1");
    ASSERT_FALSE(failure.seen().shown) << failure.seen().text.toStdString();
    ASSERT_FALSE(object->customModel().isEmpty());
    // The 3D view fitted the object to the box, which is larger than the sofa's drawing.
    ASSERT_NE(object->getCustomModelScale(), Ogre::Vector3::UNIT_SCALE);
    const QString downloaded = save("downloaded.homx");
    const Entries downloadedEntries = entriesOf(downloaded);
    bool textureSaved = false;
    for (const auto& entry : downloadedEntries)
        textureSaved = textureSaved || entry.first == "embed/" + texture.toStdString();
    ASSERT_TRUE(textureSaved);

    commands.undo();
    EXPECT_EQ(object->getCustomModelScale(), Ogre::Vector3::UNIT_SCALE);
    EXPECT_EQ(object->size(), footprint) << "the plan symbol is the sofa's again";
    const QString undone = save("undone.homx");
    EXPECT_EQ(objectFields(undone), objectFields(before));
    EXPECT_EQ(entriesOf(undone), entriesOf(before));

    commands.redo();
    const QString redone = save("redone.homx");
    EXPECT_EQ(objectFields(redone), objectFields(downloaded));
    EXPECT_EQ(entriesOf(redone), downloadedEntries);
}
