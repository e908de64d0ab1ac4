#include "exchange/support/FbxImportFixture.h"

#include "render/meshes/MeshFileCheck.h"

using namespace fbxw;

// The 3D view refuses mesh files that fail the check: every mesh an import writes must pass it.
class FbxMeshFileCheckTest : public FbxImportFixture
{
};

TEST_F(FbxMeshFileCheckTest, EveryMeshAnImportWritesPassesTheMeshCheck)
{
    TestScene scene;
    scene.addModel("Cube", scene.addMesh(cubeMesh()));
    MeshData mixed = triangles(30);
    mixed.materials = {{"ByPolygon", std::vector<std::int64_t>(30, 1), 0}};
    mixed.materials[0].indices[7] = 0;
    scene.addModel("Mixed", scene.addMesh(mixed));
    const Result result = importBytes(scene.file(Format::Binary7400));
    ASSERT_EQ(result.meshFiles.size(), 2u);
    for (const auto& [name, bytes] : result.meshFiles)
        EXPECT_EQ(meshFileFault(bytes), "") << name.toStdString();
}
