// Models from Debian's assimp-testmodels: files from real exporters (3ds Max, Maya, Blender,
// the FBX SDK), binary and ASCII. None of them is an all-triangle mesh with UVs and tangents,
// so each one ends in the warnings that tell the user why.
#include "exchange/support/FbxImportFixture.h"

namespace {

const QString kEditable = QString::fromUtf8(" 节点的模型数据不是可编辑网格，请转化成可编辑网格再导入。");
const QString kNoUv = QString::fromUtf8(" 节点的模型数据缺少纹理坐标(UV)。");
const QString kNoTangent = QString::fromUtf8(" 节点的模型数据缺少切线。");

QString modelPath(const char* name)
{
    return QString(HOMEDESIGN_ASSIMP_MODELS "/") + name;
}

struct ModelCase
{
    const char* file;
    QStringList warnings;
};

} // namespace

class FbxTestModelsTest : public FbxImportFixture, public ::testing::WithParamInterface<ModelCase>
{
};

TEST_P(FbxTestModelsTest, EndsInTheWarningsOfItsMeshesAndNoFiles)
{
    const ModelCase& model = GetParam();
    const Result result = importPath(modelPath(model.file));
    EXPECT_EQ(result.warnings, model.warnings);
    EXPECT_TRUE(result.meshFiles.empty());
    EXPECT_EQ(result.partList, "<entities/>\n\n");
}

INSTANTIATE_TEST_SUITE_P(
    AssimpTestModels, FbxTestModelsTest,
    ::testing::Values(
        // An UV element without its data array counts as no UV element.
        ModelCase{"box.fbx", {"root" + kNoUv}},
        ModelCase{"global_settings.fbx", {"Mball" + kNoUv, "Cube" + kEditable}},
        ModelCase{"phong_cube.fbx", {"pCube1" + kEditable}},
        // A triangle first, quads later.
        ModelCase{"huesitos.fbx", {"Cylinder" + kEditable}},
        // Arrays of type "c".
        ModelCase{"boxWithCompressedCTypeArray.FBX", {"Box" + kEditable}},
        ModelCase{"boxWithUncompressedCTypeArray.FBX", {"Box" + kEditable}},
        // ASCII; the cubes' own children are below the root's children and not visited.
        ModelCase{"cubes_with_names.fbx", {"Cube2" + kEditable, "Cube3" + kEditable}},
        ModelCase{"cubes_nonames.fbx", {kEditable, kEditable}},
        // A 75-digit number among the values.
        ModelCase{"cubes_with_outofrange_float.fbx", {kEditable, kEditable}},
        ModelCase{"maxPbrMaterial_specGloss.fbx", {"Box001" + kEditable}},
        ModelCase{"embedded_ascii/box.FBX", {"Box001" + kEditable}},
        ModelCase{"embedded_ascii/box_embedded_texture_fragmented.fbx", {"Box" + kEditable}}),
    [](const ::testing::TestParamInfo<ModelCase>& info) {
        std::string name = info.param.file;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

using FbxTestModelFilesTest = FbxImportFixture;

TEST_F(FbxTestModelFilesTest, SpiderWarnsOfTheMissingTangentsOfEachOfItsNineteenMeshes)
{
    const Result result = importPath(modelPath("spider.fbx"));
    ASSERT_EQ(result.warnings.size(), 19);
    for (const QString& warning : result.warnings)
        EXPECT_TRUE(warning.endsWith(kNoTangent) && !warning.startsWith(' ')) << warning.toStdString();
    EXPECT_EQ(result.warnings.first(), "klZahn" + kNoTangent);
}

// Its NULs turned into blanks: neither a binary nor a text FBX file.
TEST_F(FbxTestModelFilesTest, DamagedBinaryFileFailsToLoad)
{
    std::vector<FbxModelConverter::MeshFile> files;
    FbxModelConverter converter;
    EXPECT_THROW(converter.importFile(modelPath("transparentTest.fbx"), files), VellConvertException);
    EXPECT_TRUE(files.empty());
}
