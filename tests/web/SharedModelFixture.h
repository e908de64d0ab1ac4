/*
 * Gives every shared-model test a clean world: a temporary program folder with a copy of the
 * symbol library, freshly registered services, an empty embedded-file store and one furniture
 * object. The store, the service registry and the program folder setting are global to the
 * process, so set-up replaces them and tear-down puts them back. The helpers build part lists,
 * models and materials whose file names follow from their bytes, which lets a test work out an
 * expected name by itself. A derived fixture must call this SetUp before its own work.
 */
#pragma once

#include "SharedModelTestSupport.h"
#include "WebTestSupport.h"

#include "document/contents/FbxObjectEntity.h"
#include "document/contents/HomeObject.h"
#include "document/materials/MaterialSlot.h"
#include "document/materials/RenderMaterial.h"
#include "document/storage/EmbedFile.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/CommandManager.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"
#include "web/SharedModelPackage.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// A furniture object outside any document, the command and symbol services, a program
// folder of its own (for the working files and the log) and an empty set of embedded files.
class SharedModelFixture : public StandInTest {
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        // A failure here leaves SetUp at once, and the test framework then skips the test body.
        ASSERT_TRUE(programFolder.isValid());
        QDir().mkpath(programFolder.filePath("appState"));
        // The shipped symbol library, so that symbols have titles and model folders.
        const QDir shipped(QCoreApplication::applicationDirPath() + "/innersymbol");
        QDir().mkpath(programFolder.filePath("innersymbol"));
        for (const QString& file : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(file), programFolder.filePath("innersymbol/" + file));
        // The folder is filled and made the program folder before the symbol manager is created,
        // so the manager finds the copied library.
        setAppDir(programFolder.path());
        ServiceRegistry::instance()->reset();
        symbols = std::make_unique<ISymbolManager>();
        // The registry is handed plain pointers to members of this fixture, so TearDown must reset
        // it before they are destroyed.
        ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
        ServiceRegistry::instance()->registerService(symbols.get(), ISymbolManager::kServiceId);
        EmbedFileManager::instance().clear();
        object = newObject();
    }

    void TearDown() override
    {
        // The undo steps may refer to the objects and their materials, so they are dropped while
        // those still exist.
        commands.clear();
        for (HomeObject* made : objects)
            made->destroy();
        EmbedFileManager::instance().clear();
        ServiceRegistry::instance()->reset();
        // The temporary folder is deleted along with the fixture, so the setting must not go on
        // pointing at it.
        setAppDir(QCoreApplication::applicationDirPath());
        StandInTest::TearDown();
    }

    // The fixture keeps the object and destroys it in TearDown; a test must not destroy it itself.
    HomeObject* newObject()
    {
        auto* made = new HomeObject;
        made->setSymbolUrl(QStringLiteral("/innersymbol/sofa_3.dxf"));
        objects.push_back(made);
        return made;
    }

    // Naming a mesh twice gives two parts that share it. The same names give the same bytes, and
    // tests rely on that to work out the stored list's name.
    static QByteArray partList(const QStringList& meshes)
    {
        std::vector<FbxObjectEntity*> parts;
        for (const QString& mesh : meshes) {
            auto* part = new FbxObjectEntity;
            part->setRefMesh(mesh);
            // The size is read before the part is added, so the first part stands at x = 0 with
            // number 0 and the second at x = 0.5 with number 1.
            part->setPlacement(Ogre::Vector3(0.5f * parts.size(), 0, 0), Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_SCALE);
            part->setObjectName(QStringLiteral("部件%1").arg(parts.size()));
            parts.push_back(part);
        }
        const QByteArray bytes = partListBytes(parts);
        destroyParts(parts);
        return bytes;
    }

    // Imports a model of two parts that share one mesh; returns the mesh's name.
    QString importSharedMeshModel(HomeObject* target, const QByteArray& mesh = "mesh bytes\0one", QString* error = nullptr)
    {
        // The mesh has to be named by its bytes, since storeImportedModel refuses any other name.
        const QString name = meshFileName(mesh);
        EXPECT_TRUE(storeImportedModel(target, partList({name, name}), {{name, mesh}}, error));
        return name;
    }

    // A material as the editing panel leaves it.
    static RenderMaterial* material(const char* name, const QString& diffuse, const QString& normalMap = QString())
    {
        RenderMaterial* made = newSlotMaterial(name);
        for (const auto& [field, value] : {std::pair<const char*, QString>{"diffuse", diffuse}, {"normalMap", normalMap}}) {
            EntityBase::Field* found = made->classDefinition()->findField(field);
            found->value<QString>(made) = value;
            // Writing through the field's reference tells nobody, so the change is announced by
            // hand, for an empty value too.
            made->fieldChanged.emit(found, made);
        }
        return made;
    }

    static QString logText() { return QString::fromUtf8(readFileBytes(appFilePath("/appState/log.txt"))); }

    ICommandManager commands;
    std::unique_ptr<ISymbolManager> symbols;
    QTemporaryDir programFolder;
    // Whatever is in this list is destroyed in TearDown. The default object is its first entry,
    // and a test that creates an object of another class must add it here.
    std::vector<HomeObject*> objects;
    HomeObject* object = nullptr;
};
