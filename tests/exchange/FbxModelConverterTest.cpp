#include "exchange/support/FbxImportFixture.h"
#include "exchange/support/MeshReadBack.h"

#include "document/contents/FbxObjectEntity.h"
#include "foundation/Digest.h"

#include <OgreHardwareVertexBuffer.h>

#include <cmath>

using namespace fbxw;

namespace {

QString partLine(const QString& refMesh, const char* pos, const char* rotate, const char* scale, const char* name)
{
    return QString("\t<FbxObjectEntity refMesh=\"%1\" pos=\"%2\" rotate=\"%3\" scale=\"%4\" objectName=\"%5\"/>\n")
        .arg(refMesh, pos, rotate, scale, name);
}

const char* const kZero = "0.000000000000,0.000000000000,0.000000000000";
const char* const kOne = "1.000000000000,1.000000000000,1.000000000000";

TestScene sceneWith(const MeshData& mesh, const std::string& name = "Mesh")
{
    TestScene scene;
    scene.addModel(name, scene.addMesh(mesh));
    return scene;
}

} // namespace

class FbxModelConverterTest : public FbxImportFixture
{
};

TEST_F(FbxModelConverterTest, CubeGivesTwentyFourVerticesOneSubMeshAndItsPartLine)
{
    const Result result = importBytes(sceneWith(cubeMesh(), "Cube").file(Format::Binary7400));
    ASSERT_TRUE(result.warnings.isEmpty());
    ASSERT_EQ(result.meshFiles.size(), 1u);
    const QString meshName = result.meshFiles[0].first;
    EXPECT_EQ(QString::fromUtf8(result.partList),
              "<entities>\n" + partLine(meshName, kZero, kZero, kOne, "Cube") + "</entities>\n\n");

    MeshReadBack back(result.meshFiles[0].second);
    EXPECT_EQ(back.vertices.size(), 24u);
    ASSERT_EQ(back.subMeshIndices.size(), 1u);
    EXPECT_EQ(back.subMeshIndices[0].size(), 36u);
    EXPECT_EQ(meshName, QString::fromLatin1(md5(result.meshFiles[0].second).toHex()) + ".mesh");
}

TEST_F(FbxModelConverterTest, MeshFileHoldsTheVertexLayoutScaledPositionsUnitNormalsAndPaddedBounds)
{
    MeshData mesh = triangles(2);
    mesh.normals[0].direct = {0, 0, 2, 0, 0, 2, 0, 0, 2, 3, 0, 0, 3, 0, 0, 3, 0, 0};
    mesh.tangents[0].direct.assign(18, 0.0); // zero tangents stay zero
    const Result result = importBytes(sceneWith(mesh).file(Format::Binary7500Zlib));
    ASSERT_EQ(result.meshFiles.size(), 1u);
    MeshReadBack back(result.meshFiles[0].second);

    const Ogre::VertexDeclaration& declaration = *back.mesh->sharedVertexData->vertexDeclaration;
    ASSERT_EQ(declaration.getElementCount(), 4u);
    const struct
    {
        size_t offset;
        Ogre::VertexElementType type;
        Ogre::VertexElementSemantic semantic;
    } expected[] = {{0, Ogre::VET_FLOAT3, Ogre::VES_POSITION},
                    {12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL},
                    {24, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES},
                    {32, Ogre::VET_FLOAT3, Ogre::VES_TANGENT}};
    for (unsigned short i = 0; i < 4; ++i) {
        const Ogre::VertexElement* element = declaration.getElement(i);
        EXPECT_EQ(element->getSource(), 0);
        EXPECT_EQ(element->getOffset(), expected[i].offset);
        EXPECT_EQ(element->getType(), expected[i].type);
        EXPECT_EQ(element->getSemantic(), expected[i].semantic);
    }
    EXPECT_EQ(declaration.getVertexSize(0), 44u);

    // Vertices in the order their corners were met, in metres.
    ASSERT_EQ(back.vertices.size(), 6u);
    const float positions[6][3] = {{0, 0, 0}, {0.01f, 0, 0}, {0, 0.01f, 0}, {0.01f, 0, 0}, {0.02f, 0, 0}, {0.01f, 0.01f, 0}};
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(back.vertices[i].position[k], positions[i][k]) << i;
    EXPECT_EQ(Ogre::Vector3(back.vertices[0].normal), Ogre::Vector3(0, 0, 1));
    EXPECT_EQ(Ogre::Vector3(back.vertices[3].normal), Ogre::Vector3(1, 0, 0));
    EXPECT_EQ(Ogre::Vector3(back.vertices[0].tangent), Ogre::Vector3::ZERO);
    EXPECT_EQ(back.subMeshIndices[0], (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5}));

    const Ogre::AxisAlignedBox& bounds = back.mesh->getBounds();
    EXPECT_LT(bounds.getMinimum().x, 0.0f);
    EXPECT_GT(bounds.getMaximum().x, 0.02f);
    EXPECT_TRUE(bounds.contains(Ogre::AxisAlignedBox(0, 0, 0, 0.02f, 0.01f, 0)));
}

TEST_F(FbxModelConverterTest, NodesSharingOneMeshShareOneFile)
{
    TestScene scene;
    const std::int64_t mesh = scene.addMesh(cubeMesh());
    scene.addModel("Left", mesh);
    scene.addModel("Right", mesh, {Vec3{2000, 0, 0}, std::nullopt, std::nullopt});
    const Result result = importBytes(scene.file(Format::Binary7400));
    ASSERT_EQ(result.meshFiles.size(), 1u);
    EXPECT_EQ(QString::fromUtf8(result.partList).count("refMesh=\"" + result.meshFiles[0].first + "\""), 2);
}

TEST_F(FbxModelConverterTest, PlacementIsTheLocalTransformWithTranslationInMetres)
{
    TestScene scene;
    scene.addModel("Placed", scene.addMesh(triangleMesh()), {Vec3{1000, 0, 500}, Vec3{90, 0, 45}, Vec3{-1, 1, 2}});
    const Result result = importBytes(scene.file(Format::Ascii7400));
    ASSERT_EQ(result.meshFiles.size(), 1u);
    EXPECT_EQ(QString::fromUtf8(result.partList),
              "<entities>\n" +
                  partLine(result.meshFiles[0].first, "1.000000000000,0.000000000000,0.500000000000",
                           "90.000000000000,0.000000000000,45.000000000000",
                           "-1.000000000000,1.000000000000,2.000000000000", "Placed") +
                  "</entities>\n\n");
}

// Values a model does not carry come from the file's node template, else from the defaults.
TEST_F(FbxModelConverterTest, MissingTransformValuesComeFromTheTemplateThenTheDefaults)
{
    TestScene scene;
    scene.setModelTemplate({Vec3{0, 3000, 0}, std::nullopt, std::nullopt});
    scene.addModel("Templated", scene.addMesh(triangleMesh()), {std::nullopt, Vec3{0, 0, 30}, std::nullopt});
    const Result result = importBytes(scene.file(Format::Binary7500Raw));
    const QString text = QString::fromUtf8(result.partList);
    EXPECT_TRUE(text.contains("pos=\"0.000000000000,3.000000000000,0.000000000000\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("rotate=\"0.000000000000,0.000000000000,30.000000000000\""));
    EXPECT_TRUE(text.contains(QString("scale=\"") + kOne + "\""));
}
