// An imported model becomes a custom model of a piece of furniture: its files are embedded
// in the design, the object holds all of them, and the engine loads the meshes by name from
// the design's "DocEmbed" group.
#include "exchange/support/FbxImportFixture.h"
#include "exchange/support/MeshReadBack.h"

#include "document/contents/FbxObjectEntity.h"
#include "document/contents/HomeObject.h"
#include "document/storage/EmbedFile.h"
#include "render/materials/DocEmbedMirror.h"

#include <OgreResourceGroupManager.h>

using namespace fbxw;

using FbxCustomModelTest = FbxImportFixture;

TEST_F(FbxCustomModelTest, EmbeddedModelIsHeldByTheObjectAndLoadedFromTheDesign)
{
    EmbedFileManager& files = EmbedFileManager::instance();
    // The manager is a single instance shared with other tests, so it is emptied here and again at
    // the end.
    files.clear();
    DocEmbedMirror mirror;
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // The mirror follows the design before the first file is added below.
    mirror.follow();
    groups.initialiseResourceGroup(DocEmbedMirror::GroupName);

    TestScene scene;
    const std::int64_t cube = scene.addMesh(cubeMesh());
    scene.addModel("Seat", cube);
    scene.addModel("Back", cube, {Vec3{0, 400, 300}, std::nullopt, std::nullopt});
    scene.addModel("Leg", scene.addMesh(triangles(3)));
    const Result result = importBytes(scene.file(Format::Binary7500Zlib));
    ASSERT_TRUE(result.warnings.isEmpty());
    // Three models but two files: Seat and Back share the cube, and Leg has its own mesh.
    ASSERT_EQ(result.meshFiles.size(), 2u);

    // The name given on embedding must equal the one the import chose, since the part list refers
    // to its meshes by that name.
    for (const auto& meshFile : result.meshFiles)
        EXPECT_EQ(files.addFile(meshFile.second, kMeshExtension), meshFile.first);
    const QString model = files.addFile(result.partList, kPartListExtension);
    auto* object = new HomeObject;
    // Setting the part list as the model must also hold the mesh files named in it, not just the
    // part list itself.
    object->setCustomModel(model, nullptr);
    for (const auto& meshFile : result.meshFiles)
        EXPECT_TRUE(files.findFile(meshFile.first)->isReferenced()) << meshFile.first.toStdString();
    EXPECT_TRUE(files.findFile(model)->isReferenced());

    for (const auto& meshFile : result.meshFiles) {
        const Ogre::MeshPtr mesh =
            Ogre::MeshManager::getSingleton().load(meshFile.first.toStdString(), DocEmbedMirror::GroupName);
        EXPECT_EQ(mesh->sharedVertexData->vertexCount, MeshReadBack(meshFile.second).vertices.size());
        // Takes the mesh out of the engine's manager again, so it does not stay there under its
        // name after the test.
        Ogre::MeshManager::getSingleton().remove(mesh);
    }
    object->destroy();
    files.clear();
}
