/*
 * Loads models into a MaterialObject that stands for a pillar, and checks the nodes, entities and
 * materials that come out. Models come by two ways: loadMetaSceneModel reads a description from
 * the program folder, while loadCustomModel takes the name of a part list held by
 * EmbedFileManager. For the second way a test embeds mesh bytes first, then a part list that
 * refers to the mesh by the name addFile returned. Between two loads into one object clearContent
 * drops the nodes and entities, while the materials in owned stay and are matched again by name.
 */
#include "scene3d_view/MaterialObject.h"
#include "scene3d_view/SceneViewFixture.h"

#include "document/contents/FbxObjectEntity.h"
#include "document/storage/EmbedFile.h"
#include "foundation/Files.h"
#include "scene3d/scene/SceneContainerNode.h"

#include <OgreEntity.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <string>

namespace {

class ModelLoadingGlTest : public SceneViewFixture
{
protected:
    void SetUp() override
    {
        SceneViewFixture::SetUp();
        pillar = new HomePillar;
        object = new MaterialObject(pillar);
    }
    // The pillar goes and the embedded files are dropped before the base fixture is torn down, so
    // nothing a test embedded is left for the next one.
    void TearDown() override
    {
        pillar->destroy();
        EmbedFileManager::instance().clear();
        SceneViewFixture::TearDown();
    }

    // The bytes of a mesh file: a quad 1 wide and `depth` deep with two sub-meshes over it.
    QByteArray twoPartMeshBytes(float depth = 2)
    {
        std::vector<MeshVertex> v(4);
        const float p[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, depth, 0}, {1, depth, 0}};
        for (int i = 0; i < 4; ++i)
            std::copy(p[i], p[i] + 3, v[i].position);
        // The indices make two triangles, 0-1-2 and 1-3-2, which together cover the quad.
        Ogre::MeshPtr mesh = SceneContainerNode::buildMesh("two_parts", v, {0, 1, 2, 1, 3, 2});
        Ogre::SubMesh* second = mesh->createSubMesh();
        // The second sub-mesh borrows the vertices and the index buffer of the first. With a count
        // of 3 it draws just the triangle 0-1-2, yet it is a sub-entity of its own and so asks for
        // a material of its own.
        second->useSharedVertices = true;
        second->indexData->indexBuffer = mesh->getSubMesh(0)->indexData->indexBuffer;
        second->indexData->indexCount = 3;
        QTemporaryDir dir;
        const std::string path = dir.filePath("m.mesh").toStdString();
        Ogre::MeshSerializer().exportMesh(mesh.get(), path);
        // Taken out of the manager once exported, so that the next call can build a mesh under the
        // same name again.
        Ogre::MeshManager::getSingleton().remove(mesh);
        QFile file(QString::fromStdString(path));
        file.open(QIODevice::ReadOnly);
        // The bytes are read before the locals go; file is declared after dir, so it is closed
        // before the directory is deleted.
        return file.readAll();
    }

    // Embeds a part list with one record per pair, all showing the same mesh at the origin in its
    // own size, and returns the name that loadCustomModel takes. The records serve just to write
    // the bytes and are destroyed before the list is embedded.
    QString partList(const QString& meshName, const std::vector<std::pair<QString, Ogre::Vector3>>& parts)
    {
        std::vector<FbxObjectEntity*> records;
        for (const auto& [name, rotate] : parts) {
            auto* part = new FbxObjectEntity;
            part->setRefMesh(meshName);
            part->setObjectName(name);
            part->setPlacement(Ogre::Vector3(0, 0, 0), rotate, Ogre::Vector3(1, 1, 1));
            records.push_back(part);
        }
        const QByteArray bytes = partListBytes(records);
        destroyParts(records);
        return EmbedFileManager::instance().addFile(bytes, kPartListExtension);
    }

    HomePillar* pillar = nullptr;
    MaterialObject* object = nullptr;
};

TEST_F(ModelLoadingGlTest, TheDoorModelYieldsItsNamedPartsAndAMaterialPerModelMaterial)
{
    object->loadMetaSceneModel("/facility3d/door/metascene.xml");
    EXPECT_EQ(object->namedNodes().count("door_frame"), 1u);
    EXPECT_EQ(object->namedNodes().count("door_piece"), 1u);
    EXPECT_EQ(object->modelsLoaded, 1);
    std::vector<QString> names;
    for (RenderMaterial* m : object->owned)
        names.push_back(m->orginalName());
    // The comparison covers the order too: materials are added to owned in the order the model
    // first needs them.
    EXPECT_EQ(names, (std::vector<QString>{"wood_footer_line", "wood_ground_deferr"}));
    // Standing centred on the object's origin with its foot at z = 0.
    EXPECT_NEAR(object->fitted.getMinimum().z, 0.0f, 0.05f);
    EXPECT_NEAR(object->fitted.getCenter().x, 0.0f, 0.05f);
    EXPECT_TRUE(object->modelNode()->getParentSceneNode() == object->sceneNode());
}

// A model's description is read once for all the objects that show it, and again when its
// file changes: a model rewritten while the program runs shows its new parts.
TEST_F(ModelLoadingGlTest, AModelWhoseFileChangedShowsItsNewParts)
{
    // Beside the door's own description, whose meshes it names.
    const QString path = QStringLiteral("/facility3d/door/changed_%1.xml").arg(QCoreApplication::applicationPid());
    // A failed ASSERT_TRUE in here leaves the lambda, not the test, which then goes on to load
    // whatever the file holds.
    const auto write = [&](int parts) {
        QByteArray text = "<MetaScene>";
        // Parts are numbered from 0: write(2) gives part0 and part1, both showing the mesh
        // door_frame.
        for (int i = 0; i < parts; ++i)
            text += QByteArray("<Node refMesh=\"door_frame\" position=\"0 0 0\" scale=\"1 1 1\" rotation=\"0 0 0\" objectName=\"part")
                    + QByteArray::number(i) + "\"/>";
        text += "</MetaScene>";
        QFile file(appFilePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    // The second 2 rewrites the file with the same text, so a load that added to the earlier parts
    // would show up as 4 entities.
    for (int parts : {1, 2, 2, 3}) {
        SCOPED_TRACE(parts);
        write(parts);
        object->loadMetaSceneModel(path);
        EXPECT_EQ(object->entities().size(), std::size_t(parts));
        // The last part is looked up because the shorter description before it lacked that name:
        // with 3 parts it is part2.
        EXPECT_EQ(object->namedNodes().count("part" + std::to_string(parts - 1)), 1u);
        object->clearContent();
    }
    // The file lies in the program's own folder, not in a temporary one, so it has to be removed
    // by hand.
    QFile::remove(appFilePath(path));
}

TEST_F(ModelLoadingGlTest, AReloadKeepsTheUsersEditsAndCreatesNoMaterial)
{
    object->loadMetaSceneModel("/facility3d/door/metascene.xml");
    ASSERT_EQ(object->owned.size(), 2u);
    // The edit is made on the material itself, which outlives clearContent; the reload has to find
    // it by name instead of making a third one from the model.
    editField(object->owned[1], "color", QColor(0, 255, 0, 255));
    object->clearContent();
    object->loadMetaSceneModel("/facility3d/door/metascene.xml");
    EXPECT_EQ(object->owned.size(), 2u);
    Ogre::Entity* leaf = object->entities()[1];
    // The engine's material must carry the edit as well: green 0, 255, 0, 255 arrives as 0, 1, 0,
    // 1.
    EXPECT_EQ(vertexFloats(leaf->getSubEntity(0)->getMaterial(), "materialColour", 4),
              (std::vector<float>{0, 1, 0, 1}));
    EXPECT_EQ(object->materialOfPart(leaf->getSubEntity(0)), object->owned[1]);
}

TEST_F(ModelLoadingGlTest, AHiddenObjectStaysHiddenAfterAReload)
{
    object->loadMetaSceneModel("/facility3d/dining_table/metaScene.xml");
    // Hidden before the reload, so the entities made afterwards were never told of the change and
    // must take their visibility from the pillar as they are created.
    pillar->setAlive(false);
    object->clearContent();
    object->loadMetaSceneModel("/facility3d/dining_table/metaScene.xml");
    // Without this an empty model would pass the loop unchecked, and front() below would have
    // nothing to return.
    ASSERT_FALSE(object->entities().empty());
    for (Ogre::Entity* e : object->entities())
        EXPECT_FALSE(e->isVisible());
    pillar->setAlive(true);
    EXPECT_TRUE(object->entities().front()->isVisible());
}

TEST_F(ModelLoadingGlTest, ACustomModelLoadsThroughTheDesignsFilesTurnedAsStored)
{
    const QString mesh = EmbedFileManager::instance().addFile(twoPartMeshBytes(), kMeshExtension);
    const QString list = partList(mesh, {{"chair", Ogre::Vector3(0, 90, 0)}, {"chair", Ogre::Vector3(0, 0, 0)}});
    EXPECT_TRUE(object->loadCustomModel(list));
    ASSERT_EQ(object->entities().size(), 2u);
    std::vector<QString> names;
    for (RenderMaterial* m : object->owned)
        names.push_back(m->orginalName());
    // Two parts with two sub-meshes make four sub-entities but two materials: the name is the
    // part's name plus the index of the sub-mesh, and parts of one name share them.
    EXPECT_EQ(names, (std::vector<QString>{"chair_0", "chair_1"}));
    // The first part keeps the name; it is turned by -90 degrees about z.
    Ogre::SceneNode* first = object->namedNodes().at("chair");
    EXPECT_EQ(first, object->entities()[0]->getParentSceneNode());
    // The stored turn of 90 about y must arrive as -90 degrees about z, which takes (1, 0, 0) to
    // (0, -1, 0).
    const Ogre::Vector3 x = first->getOrientation() * Ogre::Vector3::UNIT_X;
    EXPECT_TRUE(x.positionEquals(Ogre::Vector3(0, -1, 0), 1e-4f)) << x;
    EXPECT_EQ(object->modelsLoaded, 1);
}

// Of two materials of the entity with one name, the parts show the first; a name the entity
// lacks gets one material for all its parts, the model's own look, not the design's yet.
TEST_F(ModelLoadingGlTest, APartShowsTheEntitysFirstMaterialOfItsName)
{
    // Both are named chair_0, red first and green second, and they are in owned before the load,
    // as if the entity had brought them along.
    for (const QColor& colour : {QColor(255, 0, 0), QColor(0, 255, 0)}) {
        auto* m = new RenderMaterial;
        editField(m, "orginalName", QStringLiteral("chair_0"));
        editField(m, "color", colour);
        object->owned.push_back(m);
    }
    const QString mesh = EmbedFileManager::instance().addFile(twoPartMeshBytes(), kMeshExtension);
    const QString list = partList(mesh, {{"chair", Ogre::Vector3::ZERO}, {"chair", Ogre::Vector3::ZERO}});
    ASSERT_TRUE(object->loadCustomModel(list));
    ASSERT_EQ(object->entities().size(), 2u);
    // The two from above plus one new material for chair_1, which both parts share; a second
    // chair_0 or a chair_1 per part would raise the count.
    ASSERT_EQ(object->owned.size(), 3u);
    RenderMaterial* made = object->owned[2];
    EXPECT_EQ(made->orginalName(), "chair_1");
    for (Ogre::Entity* e : object->entities()) {
        EXPECT_EQ(object->materialOfPart(e->getSubEntity(0)), object->owned[0]);
        EXPECT_EQ(object->materialOfPart(e->getSubEntity(1)), made);
        EXPECT_EQ(vertexFloats(e->getSubEntity(0)->getMaterial(), "materialColour", 4),
                  (std::vector<float>{1, 0, 0, 1}));
    }
    EXPECT_FALSE(object->owned[0]->isModelDefault());
    EXPECT_TRUE(made->isModelDefault());
}

// However many objects show a mesh, through however many part lists, the mesh is checked and
// read once: its bytes are opened by the check and by the engine's load of the first object.
TEST_F(ModelLoadingGlTest, AMeshThatManyObjectsShowIsCheckedAndReadOnce)
{
    // Counts by resource name how often the engine's resource system opens a stream.
    struct Openings : Ogre::ResourceLoadingListener {
        std::map<std::string, int> count;
        void resourceStreamOpened(const Ogre::String& name, const Ogre::String&, Ogre::Resource*,
                                  Ogre::DataStreamPtr&) override
        {
            ++count[name];
        }
    } openings;
    // A depth of 3 gives other bytes than the depth of 2 used by the other tests.
    const QString mesh = EmbedFileManager::instance().addFile(twoPartMeshBytes(3), kMeshExtension);
    // Loaded by no earlier test.
    if (Ogre::MeshManager::getSingleton().resourceExists(mesh.toStdString(), "DocEmbed"))
        Ogre::MeshManager::getSingleton().remove(mesh.toStdString(), "DocEmbed");
    const QString one = partList(mesh, {{"a", Ogre::Vector3::ZERO}});
    const QString two = partList(mesh, {{"b", Ogre::Vector3::ZERO}, {"c", Ogre::Vector3::ZERO}});
    std::vector<HomePillar*> pillars{new HomePillar, new HomePillar};
    std::vector<MaterialObject*> others{new MaterialObject(pillars[0]), new MaterialObject(pillars[1])};
    // The listener is a local of this test, so it must be taken off again before the test returns.
    // The loads in between use EXPECT, not ASSERT, so that a failure still reaches that line.
    Ogre::ResourceGroupManager::getSingleton().setLoadingListener(&openings);
    EXPECT_TRUE(object->loadCustomModel(one));
    EXPECT_TRUE(others[0]->loadCustomModel(one));
    EXPECT_TRUE(others[1]->loadCustomModel(two));
    Ogre::ResourceGroupManager::getSingleton().setLoadingListener(nullptr);
    EXPECT_EQ(openings.count[mesh.toStdString()], 2);
    // The list one gives an entity to two objects and the list two gives two to the third: 1 + 1 +
    // 2 = 4.
    EXPECT_EQ(object->entities().size() + others[0]->entities().size() + others[1]->entities().size(), 4u);
    // The loop variable hides the fixture's pillar, which is left for TearDown to destroy.
    for (HomePillar* pillar : pillars)
        pillar->destroy();
}

TEST_F(ModelLoadingGlTest, WhatTheDesignDoesNotHoldOrTheMeshCheckRefusesGivesAnEmptyModel)
{
    const QString noRoot = EmbedFileManager::instance().addFile("   ", kPartListExtension);
    const QString missingMesh = partList("0123456789abcdef0123456789abcdef.mesh", {{"a", Ogre::Vector3::ZERO}});
    // The first 125 bytes of a good mesh file, so that it begins correctly and breaks off.
    const QByteArray cutOff = twoPartMeshBytes().left(125);
    const QString refusedMesh =
        partList(EmbedFileManager::instance().addFile(cutOff, kMeshExtension), {{"a", Ogre::Vector3::ZERO}});
    // In turn: a name that was never embedded, a list of blanks without a root element, a list
    // whose mesh is not there, and a list whose mesh is cut off.
    for (const QString& name : {QString("nothing.metascene"), noRoot, missingMesh, refusedMesh}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(object->loadCustomModel(name));
        // A failed load still leaves a model node, just an empty one, so callers can rely on it
        // being there.
        ASSERT_NE(object->modelNode(), nullptr);
        EXPECT_EQ(object->modelNode()->numChildren(), 0u);
        EXPECT_TRUE(object->entities().empty());
        object->clearContent();
    }
    object->loadMetaSceneModel("/facility3d/no_such_model/metaScene.xml");
    ASSERT_NE(object->modelNode(), nullptr);
    EXPECT_TRUE(object->entities().empty());
    // With no entity to measure, the fitted box stays null instead of becoming a box of size zero
    // at the origin.
    EXPECT_TRUE(object->fitted.isNull());
}

} // namespace
