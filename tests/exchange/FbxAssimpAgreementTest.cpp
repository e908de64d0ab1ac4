// assimp reads every fixture and test model as a second opinion: our reader and assimp must
// count the same polygons and find the same bounds, so that the test writer and our reader
// cannot share a misreading of the format.
#include "exchange/LoadFbxScene.h"
#include "exchange/fbx/FbxScene.h"
#include "exchange/support/FbxTestScene.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

using namespace fbxw;

namespace {

// Polygon count and bounding box of one mesh, gathered in the same way from both readers. The box
// starts inside out, with min above max, so the first point merged sets both; a mesh without
// points keeps these start values.
struct MeshSummary
{
    std::size_t polygons = 0;
    float min[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    float max[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};

    void merge(float x, float y, float z)
    {
        const float p[3] = {x, y, z};
        for (int i = 0; i < 3; ++i) {
            min[i] = std::min(min[i], p[i]);
            max[i] = std::max(max[i], p[i]);
        }
    }
};

// Per root child that shows a mesh, in order.
std::vector<MeshSummary> ourSummaries(const QString& path)
{
    // Neither this function nor its assimp counterpart applies a node's transform, so the bounds
    // compared are those of the mesh data itself.
    fbx::Scene scene;
    EXPECT_TRUE(loadFbxScene(path, scene));
    std::vector<MeshSummary> result;
    for (const fbx::Node& node : scene.rootChildren()) {
        if (!node.mesh)
            continue;
        MeshSummary& summary = result.emplace_back();
        const fbx::Mesh& mesh = *node.mesh;
        summary.polygons = mesh.polygonCount();
        // Goes through the polygons' corners instead of the list of control points, so a point
        // that no polygon uses does not widen the bounds.
        for (std::size_t k = 0; k < mesh.polygonCount(); ++k)
            for (std::size_t j = 0; j < mesh.polygonSize(k); ++j) {
                const std::size_t v = static_cast<std::size_t>(mesh.polygonVertex(k, j));
                const fbx::RealArray& points = *mesh.controlPoints;
                // Control points are a flat list of x, y, z. They are narrowed to float because
                // assimp's vertices are floats here.
                summary.merge(static_cast<float>(points[3 * v]), static_cast<float>(points[3 * v + 1]),
                              static_cast<float>(points[3 * v + 2]));
            }
    }
    return result;
}

// assimp stands a chain of helper nodes for pivots and geometric transforms in the place of a
// model's node; the model's own node, with its meshes, ends the chain.
const aiNode* meshHolder(const aiNode* node)
{
    // Helper nodes carry this mark in their name, such as "Cube_$AssimpFbx$_Rotation". A node
    // without children ends the walk even if its name has the mark.
    while (std::strstr(node->mName.C_Str(), "$AssimpFbx$") && node->mNumChildren > 0)
        node = node->mChildren[0];
    return node;
}

std::vector<MeshSummary> assimpSummaries(const QString& path)
{
    // The importer owns the scene it returns, so the summaries copy plain numbers and no pointer
    // into the scene leaves this function.
    Assimp::Importer importer;
    // Flags of 0 ask for no post-processing; with triangulation a quad would count as two faces
    // and the polygon counts would differ.
    const aiScene* scene = importer.ReadFile(QFile::encodeName(path).constData(), 0);
    EXPECT_NE(scene, nullptr) << importer.GetErrorString();
    std::vector<MeshSummary> result;
    // EXPECT_NE records the failure but carries on, so the null scene has to be caught here.
    if (!scene)
        return result;
    for (unsigned c = 0; c < scene->mRootNode->mNumChildren; ++c) {
        const aiNode* node = meshHolder(scene->mRootNode->mChildren[c]);
        if (node->mNumMeshes == 0)
            continue;
        MeshSummary& summary = result.emplace_back();
        // assimp splits a mesh by material, so the faces of the parts are added up and their
        // bounds merged into one summary.
        for (unsigned m = 0; m < node->mNumMeshes; ++m) {
            const aiMesh* mesh = scene->mMeshes[node->mMeshes[m]];
            summary.polygons += mesh->mNumFaces;
            for (unsigned v = 0; v < mesh->mNumVertices; ++v)
                summary.merge(mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z);
        }
    }
    return result;
}

void expectAgreement(const QString& path)
{
    SCOPED_TRACE(path.toStdString());
    const std::vector<MeshSummary> ours = ourSummaries(path);
    const std::vector<MeshSummary> theirs = assimpSummaries(path);
    // Has to stop the function on a difference, because the loop below uses the same index in both
    // lists.
    ASSERT_EQ(ours.size(), theirs.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i].polygons, theirs[i].polygons) << "mesh " << i;
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(ours[i].min[k], theirs[i].min[k]) << "mesh " << i;
            EXPECT_FLOAT_EQ(ours[i].max[k], theirs[i].max[k]) << "mesh " << i;
        }
    }
}

std::vector<std::pair<const char*, TestScene>> fixtures()
{
    std::vector<std::pair<const char*, TestScene>> scenes;
    {
        TestScene scene;
        scene.addModel("Cube", scene.addMesh(cubeMesh()), {Vec3{1000, 0, 500}, Vec3{90, 0, 45}, Vec3{-1, 1, 2}});
        scenes.emplace_back("cube", scene);
    }
    {
        TestScene scene;
        // Two models show the same mesh, so two summaries are expected, not one.
        const std::int64_t mesh = scene.addMesh(triangles(40));
        scene.addModel("A", mesh);
        scene.addModel("B", mesh);
        scenes.emplace_back("shared", scene);
    }
    {
        TestScene scene;
        MeshData quads;
        // A quad and a triangle, whose fifth point is the only one with negative coordinates: the
        // bounds are (-50, -70, 0) to (100, 100, 30).
        quads.vertices = {0, 0, 0, 100, 0, 0, 100, 100, 0, 0, 100, 0, -50, -70, 30};
        quads.polygons = polygonIndices({{0, 1, 2, 3}, {0, 3, 4}});
        scene.addModel("Quads", scene.addMesh(quads));
        MeshData materials = triangles(6);
        // Four triangles use material 2 and two use material 0, in mixed order, so assimp's parts
        // of 4 and 2 faces must add up to 6.
        materials.materials = {MaterialLayer{"ByPolygon", {2, 0, 2, 2, 0, 2}, 0}};
        scene.addModel("Materials", scene.addMesh(materials));
        // The group, the mesh nested in it and the camera must add no summary, since both sides
        // look only at the root's direct children that show a mesh; two summaries remain.
        const std::int64_t group = scene.addModel("Group", 0);
        scene.addModel("Nested", scene.addMesh(cubeMesh()), {}, group);
        scene.addModel("Camera", scene.addAttribute("Camera"));
        scenes.emplace_back("mixed", scene);
    }
    return scenes;
}

} // namespace

TEST(FbxAssimpAgreementTest, FixturesInEveryEncoding)
{
    QTemporaryDir dir;
    for (const auto& fixture : fixtures()) {
        for (Format format : allFormats()) {
            const QString path = dir.filePath(QString("%1-%2.fbx").arg(fixture.first).arg(static_cast<int>(format)));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(fixture.second.file(format));
            // Closed before reading, so that the buffered bytes are in the file when both readers
            // open it by path.
            file.close();
            SCOPED_TRACE(formatName(format));
            expectAgreement(path);
        }
    }
}

TEST(FbxAssimpAgreementTest, TestModels)
{
    QDirIterator it(HOMEDESIGN_ASSIMP_MODELS, {"*.fbx", "*.FBX"}, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith("transparentTest.fbx"))
            continue; // damaged on purpose; neither reader loads it
        expectAgreement(path);
        ++count;
    }
    // Without a lower limit the test would pass on an empty or wrong directory.
    EXPECT_GE(count, 18);
}
