/*
 * Loads small scene files through the engine and checks the nodes, entities, bounds and names that
 * come out. SetUp exports generated cubes as mesh files and registers their folder, so the loader
 * goes through real files on disk. Each test hands its XML to load(), which overwrites one scene
 * file and passes the fixture's own containers to the engine. load() does not empty these
 * containers, so a test that loads several times checks them for all its loads together.
 */
#include "render/HeadlessEngineFixture.h"
#include "render/TestMeshes.h"

#include "render/engine/MetaSceneLoader.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

namespace {

// A model folder under the test's program directory with the meshes "cube" (two parts)
// and "cube3" (three parts), registered in "General" as the engine does for "/facility3d".
class MetaSceneLoaderTest : public HeadlessEngineFixture
{
protected:
    void SetUp() override
    {
        HeadlessEngineFixture::SetUp();
        QDir(programDir.path()).mkpath("facility3d/model");
        Ogre::ResourceGroupManager::getSingleton().createResourceGroup("made");
        Ogre::MeshSerializer serializer;
        // Each cube is built under another name and removed once exported, so that no mesh in
        // memory can stand in for the file a scene refers to.
        for (const auto& [name, threeParts] : {std::pair<std::string, bool>{"cube", false}, {"cube3", true}}) {
            Ogre::MeshPtr mesh = makeTwoPartCube(name + "_made", "made", threeParts);
            serializer.exportMesh(mesh.get(), programPath(QString::fromStdString("facility3d/model/" + name + ".mesh")).toStdString());
            Ogre::MeshManager::getSingleton().remove(mesh);
        }
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        // The last argument makes the location recursive, which brings in the "model" folder below
        // it. Ogre lists a location's files when it is added, so the export has to come first.
        groups.addResourceLocation(programPath("facility3d").toStdString(), "FileSystem", Ogre::RGN_DEFAULT, true);
        groups.initialiseAllResourceGroups();
        // These are the material names a scene can use; a name outside this list, such as "nope",
        // has no material behind it.
        for (const char* name : {"matA", "matB", "matC"})
            Ogre::MaterialManager::getSingleton().create(name, Ogre::RGN_DEFAULT);
    }

    // The path given to the engine starts with a slash but is taken from the program directory,
    // where the line before has written the file.
    Ogre::SceneNode* load(const QByteArray& xml)
    {
        writeFileBytes(xml, programPath("facility3d/model/metaScene.xml"));
        return engine->loadMetaScene("/facility3d/model/metaScene.xml", entities, &bounds, &names);
    }

    std::vector<Ogre::Entity*> entities;
    Ogre::AxisAlignedBox bounds;
    std::map<std::string, Ogre::SceneNode*> names;
};

// Applies only the node's own rotation, not its position or scale, so a test can follow a single
// axis through it.
Ogre::Vector3 turned(const Ogre::SceneNode* node, const Ogre::Vector3& v)
{
    return node->getOrientation() * v;
}

// Lists the names in the order of the mesh's parts, the order in which a scene's material list is
// handed out.
std::vector<std::string> partMaterials(const Ogre::Entity* entity)
{
    std::vector<std::string> result;
    for (size_t i = 0; i < entity->getNumSubEntities(); ++i)
        result.push_back(entity->getSubEntity(i)->getMaterialName());
    return result;
}

} // namespace

TEST_F(MetaSceneLoaderTest, ElementsBecomePlacedNodesWithTheirEntities)
{
    Ogre::SceneNode* group = load(R"(<MetaScene>
        <part refMesh="cube" position="1 2 3" scale="1 2 3" rotation="0 90 0" objectName="door"/>
        <part refMesh="cube" position="0 0 0" scale="1 1 1" rotation="0 0 90" objectName="handle"/>
        <part refMesh="cube" position="x y" scale="1 1 1" rotation="0 0 0" objectName="door"/>
    </MetaScene>)");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getParentSceneNode(), scene->getRootSceneNode());
    ASSERT_EQ(entities.size(), 3u);
    // Children and entities both follow the order of the elements in the file, so the indices
    // below can be used for either.
    ASSERT_EQ(group->numChildren(), 3u);
    auto* first = static_cast<Ogre::SceneNode*>(group->getChild(0));
    auto* second = static_cast<Ogre::SceneNode*>(group->getChild(1));
    auto* third = static_cast<Ogre::SceneNode*>(group->getChild(2));
    EXPECT_EQ(first->getAttachedObject(0), entities[0]);
    EXPECT_EQ(first->getPosition(), Ogre::Vector3(1, 2, 3));
    // The second and third scale values change places, "1 2 3" giving (1, 3, 2), while the
    // position above keeps its order.
    EXPECT_EQ(first->getScale(), Ogre::Vector3(1, 3, 2));
    // 90 in the second angle: -90 degrees about Z, so x turns to -y.
    EXPECT_LT(turned(first, Ogre::Vector3::UNIT_X).distance(Ogre::Vector3::NEGATIVE_UNIT_Y), 1e-5f);
    // 90 in the third angle: 90 degrees about Y, so z turns to x.
    EXPECT_LT(turned(second, Ogre::Vector3::UNIT_Z).distance(Ogre::Vector3::UNIT_X), 1e-5f);
    // "x y" does not hold three numbers: the node is placed at the origin and the element still
    // loads. A position attribute that is absent altogether drops the element instead, as the test
    // of broken elements shows.
    EXPECT_EQ(third->getPosition(), Ogre::Vector3::ZERO);
    // The first node of a name stays.
    EXPECT_EQ(names.at("door"), first);
    EXPECT_EQ(names.at("handle"), second);
    // The mesh's own bounds, without the placement.
    EXPECT_EQ(bounds, entities[0]->getMesh()->getBounds());
    // The first node stands at x = 1, so a box that took in the placements would reach past this
    // limit.
    EXPECT_LT(bounds.getMaximum().x, 0.6f);
    // Kept on the CPU too, for picking.
    EXPECT_TRUE(entities[0]->getMesh()->isVertexBufferShadowed());
}

TEST_F(MetaSceneLoaderTest, MaterialNamesGoToTheWholeEntityOrPartByPart)
{
    load(R"(<MetaScene>
        <a refMesh="cube" position="0 0 0" scale="1 1 1" rotation="0 0 0" objectName="one" material="matA"/>
        <a refMesh="cube" position="0 0 0" scale="1 1 1" rotation="0 0 0" objectName="two" material="matB,matA"/>
        <a refMesh="cube" position="0 0 0" scale="1 1 1" rotation="0 0 0" objectName="gap" material="matB,,matC"/>
        <a refMesh="cube3" position="0 0 0" scale="1 1 1" rotation="0 0 0" objectName="short" material="matB,matC"/>
    </MetaScene>)");
    ASSERT_EQ(entities.size(), 4u);
    // A single name is given to both parts of the cube.
    EXPECT_EQ(partMaterials(entities[0]), (std::vector<std::string>{"matA", "matA"}));
    EXPECT_EQ(partMaterials(entities[1]), (std::vector<std::string>{"matB", "matA"}));
    // The empty entry between the commas is dropped and does not use up a part: "matB,,matC" gives
    // the second part matC.
    EXPECT_EQ(partMaterials(entities[2]), (std::vector<std::string>{"matB", "matC"}));
    // Fewer names than parts: the first parts get them, the last keeps the mesh's own.
    const std::vector<std::string> shortList = partMaterials(entities[3]);
    EXPECT_EQ(shortList[0], "matB");
    EXPECT_EQ(shortList[1], "matC");
    // The test mesh names no material of its own: the engine's default.
    EXPECT_EQ(shortList[2], "BaseWhite");
}

TEST_F(MetaSceneLoaderTest, ATintStaysWithItsEntityAndKeepsTheModelMaterialName)
{
    // Both elements use the same mesh and the same material, so a tint written into the shared
    // matA would show on the plain one as well.
    load(R"(<MetaScene>
        <a refMesh="cube" position="0 0 0" scale="1 1 1" rotation="0 0 0" objectName="tinted" material="matA" color="255 128 0 0.5"/>
        <a refMesh="cube" position="0 0 0" scale="1 1 1" rotation="0 0 0" objectName="plain" material="matA"/>
    </MetaScene>)");
    ASSERT_EQ(entities.size(), 2u);
    Ogre::SubEntity* tinted = entities[0]->getSubEntity(0);
    // The tinted part has a material of its own under another name; modelMaterialName still leads
    // back to the name in the scene file, which code looking for "matA" depends on.
    EXPECT_NE(tinted->getMaterialName(), "matA");
    // Compares the material objects, since different names alone would not show that the two parts
    // are separate.
    EXPECT_NE(tinted->getMaterial(), entities[0]->getSubEntity(1)->getMaterial());
    EXPECT_EQ(modelMaterialName(tinted), "matA");
    EXPECT_EQ(modelMaterialName(entities[0]->getSubEntity(1)), "matA");
    EXPECT_EQ(partMaterials(entities[1]), (std::vector<std::string>{"matA", "matA"}));
    EXPECT_EQ(modelMaterialName(entities[1]->getSubEntity(0)), "matA");
}

TEST_F(MetaSceneLoaderTest, BrokenElementsAreSkippedAndTheRestLoads)
{
    // Each broken element has one reason; none may stop the good one after it.
    Ogre::SceneNode* group = load(R"(<MetaScene>
        <a position="0 0 0" scale="1 1 1" rotation="0 0 0" objectName="no mesh attribute"/>
        <a refMesh="cube" scale="1 1 1" rotation="0 0 0" objectName="no position"/>
        <a refMesh="cube" position="0 0 0" scale="1 1 1" rotation="0 0 0"/>
        <a refMesh="missing" position="0 0 0" scale="1 1 1" rotation="0 0 0" objectName="no mesh file"/>
        <a refMesh="cube" position="0 0 0" scale="1 1 1" rotation="0 0 0" objectName="no material" material="nope"/>
        <a refMesh="cube" position="0 0 0" scale="1 1 1" rotation="0 0 0" objectName="no material in list" material="matA,nope"/>
        <a refMesh="cube" position="0 0 0" scale="1 1 1" rotation="0 0 0" objectName="good"/>
    </MetaScene>)");
    // One unknown name is enough to drop a whole element: "matA,nope" is skipped although matA
    // exists. The good element stands last, so it is reached only if none of the failures before
    // it ends the loading.
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(group->numChildren(), 1u);
    // A skipped element must not reserve its name either, or a lookup would find a node that was
    // never filled.
    EXPECT_EQ(names.size(), 1u);
    EXPECT_EQ(names.count("good"), 1u);
    // Skipped elements leave no entity behind.
    EXPECT_EQ(scene->getMovableObjects("Entity").size(), 1u);
}

TEST_F(MetaSceneLoaderTest, UnreadableFilesGiveAnEmptyGroup)
{
    // In turn: a root without elements, a valid element under the wrong root, XML that breaks off,
    // and no content at all.
    const QByteArray files[] = {
        "<MetaScene/>",
        "<Other><a refMesh=\"cube\" position=\"0 0 0\" scale=\"1 1 1\" rotation=\"0 0 0\" objectName=\"x\"/></Other>",
        "<MetaScene><a refMesh=",
        "",
    };
    for (const QByteArray& file : files) {
        Ogre::SceneNode* group = load(file);
        // Callers get a group even when nothing could be read, so they can use the result without
        // a null check.
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->numChildren(), 0u);
    }
    // Here the file itself does not exist, and the result is still a group.
    EXPECT_NE(engine->loadMetaScene("/facility3d/none/metaScene.xml", entities, &bounds, &names), nullptr);
    // The containers were shared by all five loads, so these checks at the end cover each of them.
    // The box is null from its construction and stays so when no mesh adds to it.
    EXPECT_TRUE(entities.empty());
    EXPECT_TRUE(bounds.isNull());
    EXPECT_TRUE(names.empty());
}
