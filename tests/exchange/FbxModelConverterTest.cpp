/*
 * Builds small FBX scenes in memory, imports them and compares the results with values worked out
 * by hand. A test fills a MeshData, hangs it on a TestScene node, writes the scene in a chosen
 * encoding and passes the bytes to importBytes. The Result holds the warnings, the part list XML
 * and pairs of mesh file name and bytes, and MeshReadBack turns such bytes back into vertices and
 * indices per sub-mesh. Tests assert the number of mesh files before indexing into them, because a
 * refused mesh writes none. Positions and translations come out at a thousandth of their value in
 * the file.
 */
#include "exchange/support/FbxImportFixture.h"
#include "exchange/support/MeshReadBack.h"

#include "document/contents/FbxObjectEntity.h"
#include "foundation/Digest.h"

#include <OgreHardwareVertexBuffer.h>
#include <QXmlStreamReader>

#include <cmath>

using namespace fbxw;

namespace {

// The expected text of one part, matched character for character: attribute order, the leading tab
// and the newline all count. The name goes in unescaped, so pass it as it should stand in the XML.
QString partLine(const QString& refMesh, const char* pos, const char* rotate, const char* scale, const char* name)
{
    // One arg() call with all five values substitutes in a single pass, so a percent sign inside a
    // name or value is not taken for a further placeholder.
    return QString("\t<FbxObjectEntity refMesh=\"%1\" pos=\"%2\" rotate=\"%3\" scale=\"%4\" objectName=\"%5\"/>\n")
        .arg(refMesh, pos, rotate, scale, name);
}

// Written with twelve decimals because the part list is compared as text: "0" or "0.0" would not
// match.
const char* const kZero = "0.000000000000,0.000000000000,0.000000000000";
const char* const kOne = "1.000000000000,1.000000000000,1.000000000000";

// For tests that need a single node showing a single mesh; the name matters where a warning or the
// part list is checked.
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

// The 24 vertices are four for each of six faces, and the 36 indices are two triangles of three
// for each face.
TEST_F(FbxModelConverterTest, CubeGivesTwentyFourVerticesOneSubMeshAndItsPartLine)
{
    const Result result = importBytes(sceneWith(cubeMesh(), "Cube").file(Format::Binary7400));
    ASSERT_TRUE(result.warnings.isEmpty());
    ASSERT_EQ(result.meshFiles.size(), 1u);
    // The file name is the MD5 of the file's own bytes, checked at the end of this test, so the
    // expected part line has to take it from the result.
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
    // Two triangles with three values per corner: the first has normals of length 2 along z, the
    // second of length 3 along x. Both must be written with length 1.
    mesh.normals[0].direct = {0, 0, 2, 0, 0, 2, 0, 0, 2, 3, 0, 0, 3, 0, 0, 3, 0, 0};
    // Dividing a zero vector by its length would give NaN, so this also pins that normalising
    // leaves it alone. 18 is six corners of three values.
    mesh.tangents[0].direct.assign(18, 0.0); // zero tangents stay zero
    const Result result = importBytes(sceneWith(mesh).file(Format::Binary7500Zlib));
    ASSERT_EQ(result.meshFiles.size(), 1u);
    MeshReadBack back(result.meshFiles[0].second);

    // The layout is checked element by element because the file stores raw vertex bytes. All four
    // elements sit interleaved in buffer 0: 12 bytes of position, 12 of normal, 8 of UV and 12 of
    // tangent make the 44 bytes a vertex.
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
    // Vertices 1 and 3 lie at the same place but stay separate because their normals differ: a
    // weld needs more than equal positions. That keeps the count at six and the indices at 0 to 5.
    const float positions[6][3] = {{0, 0, 0}, {0.01f, 0, 0}, {0, 0.01f, 0}, {0.01f, 0, 0}, {0.02f, 0, 0}, {0.01f, 0.01f, 0}};
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(back.vertices[i].position[k], positions[i][k]) << i;
    EXPECT_EQ(Ogre::Vector3(back.vertices[0].normal), Ogre::Vector3(0, 0, 1));
    EXPECT_EQ(Ogre::Vector3(back.vertices[3].normal), Ogre::Vector3(1, 0, 0));
    EXPECT_EQ(Ogre::Vector3(back.vertices[0].tangent), Ogre::Vector3::ZERO);
    EXPECT_EQ(back.subMeshIndices[0], (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5}));

    // The triangles are flat in z and reach from 0 to 0.02 in x. The bounds must lie strictly
    // outside that range in x and still contain the whole flat box.
    const Ogre::AxisAlignedBox& bounds = back.mesh->getBounds();
    EXPECT_LT(bounds.getMinimum().x, 0.0f);
    EXPECT_GT(bounds.getMaximum().x, 0.02f);
    EXPECT_TRUE(bounds.contains(Ogre::AxisAlignedBox(0, 0, 0, 0.02f, 0.01f, 0)));
}

// The second node differs in its translation, which belongs to the part line and not to the mesh,
// so one file is named by two parts.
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
    // The three values are translation, rotation and scale. Only the translation is divided by
    // 1000, so 500 becomes 0.5; the angles stay in degrees and the negative scale keeps its sign.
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
    // Each value is resolved on its own: the translation comes from the template (3000 becomes 3),
    // the rotation from the model, and the scale, given by neither, falls back to 1.
    TestScene scene;
    scene.setModelTemplate({Vec3{0, 3000, 0}, std::nullopt, std::nullopt});
    scene.addModel("Templated", scene.addMesh(triangleMesh()), {std::nullopt, Vec3{0, 0, 30}, std::nullopt});
    const Result result = importBytes(scene.file(Format::Binary7500Raw));
    const QString text = QString::fromUtf8(result.partList);
    EXPECT_TRUE(text.contains("pos=\"0.000000000000,3.000000000000,0.000000000000\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("rotate=\"0.000000000000,0.000000000000,30.000000000000\""));
    EXPECT_TRUE(text.contains(QString("scale=\"") + kOne + "\""));
}

namespace {

// One set of material layers and the index lists expected from it, ordered by rising material
// index.
struct MaterialCase
{
    const char* name;
    std::vector<MaterialLayer> layers;
    std::vector<std::vector<std::uint16_t>> subMeshes;
};

} // namespace

TEST_F(FbxModelConverterTest, MaterialIndicesChooseTheSubMeshes)
{
    // Four separate triangles have twelve distinct vertices, numbered in corner order. With {2, 0,
    // 2, 0}, triangles 1 and 3 use material 0 and give indices 3-5 and 9-11 first; triangles 0 and
    // 2 follow with 0-2 and 6-8. The split into sub-meshes does not renumber the vertices.
    const std::vector<std::uint16_t> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const MaterialCase cases[] = {
        {"no material layer", {}, {all}},
        {"one layer mapping all-same", {{"AllSame", {3}, 0}}, {all}},
        {"two layers", {{"ByPolygon", {0, 2, 0, 2}, 0}, {"ByPolygon", {1, 1, 1, 1}, 1}}, {all}},
        {"indices 2 and 0, none 1: material 0 first",
         {{"ByPolygon", {2, 0, 2, 0}, 0}},
         {{3, 4, 5, 9, 10, 11}, {0, 1, 2, 6, 7, 8}}},
        // Lists are keyed by material index: a huge one costs nothing.
        {"a huge material index", {{"ByPolygon", {1ll << 40, 1ll << 40, 1ll << 40, 1ll << 40}, 0}}, {all}},
    };
    for (const MaterialCase& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData mesh = triangles(4);
        mesh.materials = c.layers;
        const Result result = importBytes(sceneWith(mesh).file(Format::Binary7400));
        ASSERT_EQ(result.meshFiles.size(), 1u);
        EXPECT_EQ(MeshReadBack(result.meshFiles[0].second).subMeshIndices, c.subMeshes);
    }
}

namespace {

// One layer placed on a single triangle, with the kind saying which list of the mesh receives it
// and which vertex field is read back.
struct LayerCase
{
    const char* name;
    char kind; // 'u' UV, 'n' normal, 't' tangent
    Layer layer;
    // What each of the triangle's three corners reads.
    std::vector<std::vector<float>> expected;
};

} // namespace

// One triangle whose corners use control points 2, 0, 1: by-control-point and by-corner
// mappings read different entries.
TEST_F(FbxModelConverterTest, LayersAreReadByTheirMappingAndReference)
{
    // No entry here is zero, and each vector in units has a 1 in it, so an expected zero shows
    // that the layer was not read. Through the index, a control point is looked up first: corner 0
    // uses point 2, whose index in {1, 1, 0} is 0, giving (0.1, 0.2).
    const std::vector<double> uvs{0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    const std::vector<double> units{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Mappings the import does not read give zeros without refusing the mesh. By control point is
    // read for UVs but not for normals or tangents.
    const std::vector<std::vector<float>> zeroUv(3, {0, 0});
    const std::vector<std::vector<float>> zero3(3, {0, 0, 0});
    const LayerCase cases[] = {
        {"UV by control point, direct", 'u', {"ByControlPoint", "Direct", uvs, {}}, {{0.5f, 0.6f}, {0.1f, 0.2f}, {0.3f, 0.4f}}},
        {"UV by vertice (the old name), direct", 'u', {"ByVertice", "Direct", uvs, {}}, {{0.5f, 0.6f}, {0.1f, 0.2f}, {0.3f, 0.4f}}},
        {"UV by control point, through the index", 'u', {"ByControlPoint", "IndexToDirect", uvs, {1, 1, 0}},
         {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.3f, 0.4f}}},
        {"UV by corner, direct", 'u', {"ByPolygonVertex", "Direct", uvs, {}}, {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}}},
        {"UV by corner, through the index", 'u', {"ByPolygonVertex", "IndexToDirect", uvs, {2, 2, 0}},
         {{0.5f, 0.6f}, {0.5f, 0.6f}, {0.1f, 0.2f}}},
        {"UV by polygon", 'u', {"ByPolygon", "Direct", uvs, {}}, zeroUv},
        {"UV all-same", 'u', {"AllSame", "Direct", uvs, {}}, zeroUv},
        {"normal by corner, direct", 'n', {"ByPolygonVertex", "Direct", units, {}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"normal by corner, through the index", 'n', {"ByPolygonVertex", "IndexToDirect", units, {2, 0, 0}},
         {{0, 0, 1}, {1, 0, 0}, {1, 0, 0}}},
        {"normal by control point", 'n', {"ByControlPoint", "Direct", units, {}}, zero3},
        {"normal with an unknown reference", 'n', {"ByPolygonVertex", "Sideways", units, {}}, zero3},
        {"tangent by corner, direct", 't', {"ByPolygonVertex", "Direct", units, {}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"tangent by corner, through the index", 't', {"ByPolygonVertex", "IndexToDirect", units, {1, 1, 1}},
         {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}},
        {"tangent by control point", 't', {"ByControlPoint", "Direct", units, {}}, zero3},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The layer under test replaces the whole list of its kind while the other kinds keep
        // theirs. A mesh lacking UVs or tangents altogether would be refused before anything could
        // be read back.
        MeshData mesh = triangleMesh();
        mesh.polygons = polygonIndices({{2, 0, 1}});
        (c.kind == 'u' ? mesh.uvs : c.kind == 'n' ? mesh.normals : mesh.tangents) = {c.layer};
        const Result result = importBytes(sceneWith(mesh).file(Format::Ascii7400));
        ASSERT_EQ(result.meshFiles.size(), 1u);
        const MeshReadBack back(result.meshFiles[0].second);
        ASSERT_EQ(back.vertices.size(), 3u);
        for (std::size_t corner = 0; corner < 3; ++corner) {
            // Going through the index list finds the vertex of a corner whatever order the
            // vertices were written in.
            const MeshVertex& v = back.vertices[back.subMeshIndices[0][corner]];
            const float* read = c.kind == 'u' ? v.uv : c.kind == 'n' ? v.normal : v.tangent;
            // The expected entry sets how many floats are compared: two for a UV, three for a
            // normal or tangent.
            for (std::size_t k = 0; k < c.expected[corner].size(); ++k)
                EXPECT_FLOAT_EQ(read[k], c.expected[corner][k]) << "corner " << corner;
        }
    }
}

TEST_F(FbxModelConverterTest, RefusedMeshesWarnInOrderWhileTheOthersConvert)
{
    // This mesh has two faults, four-cornered polygons and no UVs, yet gives one warning. The
    // expected list therefore also fixes which check comes first.
    MeshData quads = cubeMesh();
    quads.polygons = polygonIndices({{0, 2, 3, 1}, {4, 5, 7, 6}});
    quads.uvs.clear(); // quads are met before the missing UVs
    MeshData noUv = triangleMesh();
    noUv.uvs.clear();
    MeshData noTangent = triangleMesh();
    noTangent.tangents.clear();
    TestScene scene;
    // The colon and the space both come out as underscores in the warning, as the space in "Plain
    // again" does.
    scene.addModel("Quad:Box 1", scene.addMesh(quads));
    scene.addModel("Good", scene.addMesh(triangleMesh()));
    scene.addModel("Flat", scene.addMesh(noUv));
    const std::int64_t plain = scene.addMesh(noTangent);
    scene.addModel("Plain", plain);
    scene.addModel("Plain again", plain); // a refused mesh warns once per node that shows it
    const Result result = importBytes(scene.file(Format::Binary7400));
    EXPECT_EQ(result.warnings,
              QStringList({QString::fromUtf8("Quad_Box_1 节点的模型数据不是可编辑网格，请转化成可编辑网格再导入。"),
                           QString::fromUtf8("Flat 节点的模型数据缺少纹理坐标(UV)。"),
                           QString::fromUtf8("Plain 节点的模型数据缺少切线。"),
                           QString::fromUtf8("Plain_again 节点的模型数据缺少切线。")}));
    ASSERT_EQ(result.meshFiles.size(), 1u);
    EXPECT_EQ(QString::fromUtf8(result.partList).count("<FbxObjectEntity"), 1);
}

// The limit is on vertices after welding, not on corners: the larger mesh has 65538 corners but
// 65536 vertices, and is refused with a warning and no file.
TEST_F(FbxModelConverterTest, SixtyFiveThousandFiveHundredAndThirtyFiveVerticesPassOneMoreWarns)
{
    for (const bool oneMore : {false, true}) {
        // 21845 separate triangles are 65535 vertices; one more triangle on two known
        // corners adds exactly one.
        MeshData mesh = triangles(oneMore ? 21846 : 21845);
        if (oneMore) {
            // The last three entries are the corners of the extra triangle. Pointing the first two
            // at vertices 0 and 1 lets them weld, and the untouched third brings the one new
            // vertex.
            const std::size_t last = mesh.polygons.size() - 3;
            mesh.polygons[last] = 0;
            mesh.polygons[last + 1] = 1;
        }
        const Result result = importBytes(sceneWith(mesh, "Big").file(Format::Binary7500Zlib));
        if (oneMore) {
            EXPECT_EQ(result.warnings, QStringList(QString::fromUtf8("Big 节点的模型的顶点数超过65535。")));
            EXPECT_TRUE(result.meshFiles.empty());
        } else {
            EXPECT_TRUE(result.warnings.isEmpty());
            ASSERT_EQ(result.meshFiles.size(), 1u);
            EXPECT_EQ(MeshReadBack(result.meshFiles[0].second).vertices.size(), 65535u);
        }
    }
}

TEST_F(FbxModelConverterTest, OnlyMeshNodesDirectlyBelowTheRootBecomeParts)
{
    TestScene scene;
    // A node without a mesh, used as a parent. What hangs below it is left out too, even a mesh
    // that would convert by itself.
    const std::int64_t group = scene.addModel("Group", 0);
    scene.addModel("Nested", scene.addMesh(cubeMesh()), {}, group);
    scene.addModel("Camera", scene.addAttribute("Camera"));
    scene.addModel("Light", scene.addAttribute("Light"));
    scene.addModel("Empty", scene.addMesh(MeshData{})); // a mesh without polygons
    scene.addModel("Top", scene.addMesh(triangleMesh()));
    const Result result = importBytes(scene.file(Format::Binary7400));
    // Skipped nodes are passed over in silence, unlike refused meshes, which warn.
    EXPECT_TRUE(result.warnings.isEmpty());
    EXPECT_EQ(result.meshFiles.size(), 1u);
    const QString text = QString::fromUtf8(result.partList);
    EXPECT_EQ(text.count("<FbxObjectEntity"), 1);
    EXPECT_TRUE(text.contains("objectName=\"Top\""));
}

// A node name is whatever the file holds; the part list a strict XML reader takes keeps what
// XML can hold of it.
TEST_F(FbxModelConverterTest, NodeNamesWithControlCharactersGiveAWellFormedPartList)
{
    for (Format format : {Format::Binary7400, Format::Binary7500Zlib}) {
        SCOPED_TRACE(formatName(format));
        // XML 1.0 cannot hold the characters 2 and 27 even as references, so they must be dropped.
        // A tab is allowed, but a parser turns a raw one in an attribute into a space, so it
        // survives only when written as a character reference.
        const Result result = importBytes(sceneWith(triangleMesh(), "\x02leg\tleft\x1b").file(format));
        ASSERT_EQ(result.meshFiles.size(), 1u);
        QXmlStreamReader strict(result.partList);
        QString name;
        // readNextStartElement returns false at the first end tag, here that of the single part,
        // by which time the name has been read.
        while (strict.readNextStartElement()) {
            if (strict.name() == QLatin1String("FbxObjectEntity"))
                name = strict.attributes().value(QLatin1String("objectName")).toString();
        }
        EXPECT_FALSE(strict.hasError()) << result.partList.constData();
        EXPECT_EQ(name, QStringLiteral("leg\tleft"));
    }
}

// Normals are optional where UVs and tangents are not: the mesh converts without a refusal.
TEST_F(FbxModelConverterTest, MeshWithoutNormalsGetsZeroNormals)
{
    MeshData mesh = triangleMesh();
    mesh.normals.clear();
    const Result result = importBytes(sceneWith(mesh).file(Format::Binary7400));
    ASSERT_EQ(result.meshFiles.size(), 1u);
    for (const MeshVertex& v : MeshReadBack(result.meshFiles[0].second).vertices)
        EXPECT_EQ(Ogre::Vector3(v.normal), Ogre::Vector3::ZERO);
}

// Equal vertices weld wherever they lie, also far beyond 2000 file units and near the largest
// float, and -0 is +0; the first occurrence fixes the order.
TEST_F(FbxModelConverterTest, EqualVerticesWeldAtAnyCoordinateInFirstOccurrenceOrder)
{
    MeshData mesh = triangles(2);
    // Six points of three values. The fourth repeats the first except for the sign of its zero,
    // and the fifth repeats the second, so the indices run 0, 1, 2, 0, 1, 3 and four vertices
    // remain. Comparing raw bytes would keep the two zeros apart, and rounding to a fixed integer
    // grid could overflow at 1e38.
    mesh.vertices = {3000.5, 4000, -0.0, 1e38, 2e38, 3e38, -3e38, 0, 5000, 3000.5, 4000, 0.0, 1e38, 2e38, 3e38, 7, 7, 7};
    const Result result = importBytes(sceneWith(mesh).file(Format::Binary7400));
    ASSERT_EQ(result.meshFiles.size(), 1u);
    const MeshReadBack back(result.meshFiles[0].second);
    EXPECT_EQ(back.subMeshIndices[0], (std::vector<std::uint16_t>{0, 1, 2, 0, 1, 3}));
    ASSERT_EQ(back.vertices.size(), 4u);
    // The last point, 7 in the file, is the fourth distinct vertex, so a new vertex takes the next
    // free number after the welded ones.
    EXPECT_FLOAT_EQ(back.vertices[3].position[0], 0.007f);
}

TEST_F(FbxModelConverterTest, ReimportGivesByteIdenticalFilesAndLeavesNoEngineMesh)
{
    // A mesh left in the engine under a name an import might pick must not block imports.
    Ogre::MeshManager::getSingleton().createManual("autonamed_1jfjdq43", "General");
    // Counted after the leftover mesh is created, so that one is in both counts and a difference
    // can come only from the imports.
    const std::size_t meshesBefore = engineMeshCount();
    const QString path = save(sceneWith(cubeMesh()).file(Format::Binary7500Zlib));
    const Result first = importPath(path);
    const Result second = importPath(path);
    EXPECT_EQ(first.partList, second.partList);
    // Compares names and bytes together. Since names derive from the bytes, anything varying
    // between runs, such as a generated engine name inside the file, would show up in both.
    EXPECT_EQ(first.meshFiles, second.meshFiles);
    EXPECT_EQ(engineMeshCount(), meshesBefore);
}

TEST_F(FbxModelConverterTest, EveryEncodingOfOneTreeGivesTheSameOutput)
{
    TestScene scene;
    const std::int64_t cube = scene.addMesh(cubeMesh());
    scene.addModel("Cube", cube, {Vec3{1000, 0, 500}, Vec3{90, 0, 45}, Vec3{-1, 1, 2}});
    // A name outside ASCII must survive the text and binary encodings alike. It shares the cube's
    // mesh, so three nodes give two files.
    scene.addModel(u8"桌腿", cube);
    MeshData mixed = triangles(30);
    mixed.materials = {{"ByPolygon", std::vector<std::int64_t>(30, 1), 0}};
    // Triangle 7 alone uses material 0 and the other 29 use material 1, which gives this mesh two
    // sub-meshes of unequal size.
    mixed.materials[0].indices[7] = 0;
    scene.addModel("Mixed", scene.addMesh(mixed));
    // One encoding serves as the reference, so the loop proves that the encodings agree with each
    // other; the tests above check the values themselves.
    const Result reference = importBytes(scene.file(Format::Binary7400));
    ASSERT_EQ(reference.meshFiles.size(), 2u);
    for (Format format : allFormats()) {
        SCOPED_TRACE(formatName(format));
        const Result result = importBytes(scene.file(format));
        EXPECT_EQ(result.partList, reference.partList);
        EXPECT_EQ(result.meshFiles, reference.meshFiles);
    }
}

// The failure must reach a caller that catches standard exceptions.
TEST_F(FbxModelConverterTest, LoadFailureIsAStandardExceptionWithItsMessage)
{
    std::vector<FbxModelConverter::MeshFile> files;
    FbxModelConverter converter;
    try {
        // If the import returns normally, the next line records the failure. Catching by reference
        // to the base class keeps the message of the derived exception.
        converter.importFile(save("not an FBX file"), files);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "load fbx file fail");
    }
}
