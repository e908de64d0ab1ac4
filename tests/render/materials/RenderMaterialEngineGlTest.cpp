/*
 * Checks both directions between a design's material and the engine: texture names in a
 * RenderMaterial become engine textures, and an engine material used as a preset is read back into
 * a RenderMaterial's fields. A name's prefix picks where its picture is looked for: "inner:" in
 * the program's textures in the group "General", "embed:" among the design's files in "DocEmbed".
 * The fixture sets up both places before a test runs. The preset tests build small GLSL programs,
 * because colour, scale and surface values are read from the programs' named constants.
 */
#include "render/GlEngineFixture.h"

#include "document/materials/RenderMaterial.h"
#include "document/storage/EmbedFile.h"
#include "foundation/Files.h"
#include "render/materials/DocEmbedMirror.h"
#include "render/materials/RenderMaterialEngine.h"

#include <OgreGpuProgramManager.h>
#include <OgreHighLevelGpuProgram.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class RenderMaterialEngineGlTest : public GlEngineFixture {
protected:
    void SetUp() override
    {
        GlEngineFixture::SetUp();
        // A fatal failure in the base SetUp returns here without stopping this method, and what
        // follows needs a running engine.
        if (HasFatalFailure())
            return;
        mirror = std::make_unique<DocEmbedMirror>();
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(appFilePath("/engine/material/textures").toStdString(), "FileSystem", "General");
        mirror->follow();
        groups.initialiseAllResourceGroups();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of use: materials first, then the embedded files while
        // the mirror is still there to drop them from the group, then the mirror, and the engine
        // last.
        for (RenderMaterial* m : owned)
            m->destroy();
        EmbedFileManager::instance().clear();
        mirror.reset();
        GlEngineFixture::TearDown();
    }
    RenderMaterial* make()
    {
        // The fixture owns the material and destroys it in TearDown, so tests must not destroy it
        // themselves.
        owned.push_back(new RenderMaterial);
        return owned.back();
    }

    std::unique_ptr<DocEmbedMirror> mirror;
    std::vector<RenderMaterial*> owned;
};

// Writes a text field by its declared name and then emits fieldChanged, since writing the value
// directly tells no listener. The name must be that of a QString field of the class.
void setName(RenderMaterial& material, const char* field, const QString& value)
{
    EntityBase::Field* f = material.classDefinition()->findField(field);
    f->value<QString>(&material) = value;
    material.fieldChanged.emit(f, &material);
}

TEST_F(RenderMaterialEngineGlTest, InnerAndEmbeddedNamesGiveLoadableTextures)
{
    const QByteArray image = readFileBytes(appFilePath("/engine/material/textures/floor_tile.png"));
    ASSERT_FALSE(image.isEmpty());
    const QString embedded = EmbedFileManager::instance().addFile(image, "png");

    RenderMaterial* material = make();
    setName(*material, "diffuse", "embed:" + embedded);
    setName(*material, "normalMap", "inner:unitz.png");

    Ogre::TexturePtr diffuse = loadDiffuseTexture(*material);
    Ogre::TexturePtr normal = loadNormalTexture(*material);
    ASSERT_TRUE(diffuse);
    ASSERT_TRUE(normal);
    // The group shows which way each name went: the prefix decides it, not the file's name.
    EXPECT_EQ(diffuse->getGroup(), "DocEmbed");
    EXPECT_EQ(normal->getGroup(), "General");
    diffuse->load();
    normal->load();
    EXPECT_EQ(diffuse->getWidth(), 64u);
    EXPECT_EQ(normal->getHeight(), 64u);
    // Asking again gives the same engine texture.
    EXPECT_EQ(loadDiffuseTexture(*material), diffuse);

    // No texture for an empty name, a prefix in the wrong case, a file that is in neither place,
    // or a name without a prefix, even though unitz.png itself exists.
    for (const char* name : {"", "INNER:unitz.png", "inner:no_such.png",
                             "embed:0cc175b9c0f1b6a831c399e269772661.png", "unitz.png"})
        EXPECT_FALSE(loadEngineTexture(QString::fromUtf8(name))) << name;
}

// The engine reads a texture's pixels only when it first draws it: a picture whose header
// declares more than a texture may hold must give no texture at all.
TEST_F(RenderMaterialEngineGlTest, PicturesAboveTheTextureLimitsGiveNoTexture)
{
    QTemporaryDir library;
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    // Making the directory a location of "General" lets "inner:" names reach the oversized
    // pictures, so each one is tried both as a library file and as an embedded one.
    groups.addResourceLocation(library.path().toStdString(), "FileSystem", "General");
    std::vector<QString> names;
    for (const char* file : {"tga_8192.tga", "tga_fuzz_19B_1GiB.tga", "bmp_8192.bmp", "jpg_8192.jpg", "dds_8192.dds"}) {
        const QByteArray bytes = readFileBytes(QStringLiteral(HOMEDESIGN_TEST_DATA "/hostile/") + file);
        ASSERT_FALSE(bytes.isEmpty()) << file;
        ASSERT_TRUE(writeFileBytes(bytes, library.filePath(file)));
        names.push_back(QStringLiteral("inner:") + file);
        names.push_back("embed:" + EmbedFileManager::instance().addFile(bytes, QFileInfo(file).suffix()));
    }
    for (const QString& name : names)
        EXPECT_FALSE(loadEngineTexture(name)) << name.toStdString();
    // An ordinary picture still loads, so the refusals above come from the pictures and not from a
    // broken setup.
    EXPECT_TRUE(loadEngineTexture("inner:floor_tile.png"));
}

// Each uniform feeds an output, here and in the fragment program, as a GLSL compiler may drop
// those that do not.
const char* const kVertexSource = R"(#version 330
uniform mat4 worldViewProj;
uniform vec4 materialColour;
uniform vec2 uvScale;
in vec4 vertex;
in vec2 uv0;
out vec2 uv;
out vec4 colour;
void main() { gl_Position = worldViewProj * vertex; uv = uv0 * uvScale; colour = materialColour; }
)";

const char* const kFragmentSource = R"(#version 330
uniform float roughness;
uniform float matellic;
in vec2 uv;
in vec4 colour;
out vec4 fragColour;
void main() { fragColour = colour * vec4(uv, roughness, matellic); }
)";

// Creates and loads a program under a name by which a pass can then refer to it; names must differ
// between the programs of one test.
Ogre::HighLevelGpuProgramPtr makeProgram(const char* name, Ogre::GpuProgramType type, const char* source)
{
    auto program = Ogre::HighLevelGpuProgramManager::getSingleton().createProgram(name, "General", "glsl", type);
    program->setSource(source);
    program->load();
    return program;
}

TEST_F(RenderMaterialEngineGlTest, PresetGivesColourScaleSurfaceAndTextures)
{
    makeProgram("presetVs", Ogre::GPT_VERTEX_PROGRAM, kVertexSource);
    makeProgram("presetFs", Ogre::GPT_FRAGMENT_PROGRAM, kFragmentSource);
    Ogre::MaterialPtr preset = Ogre::MaterialManager::getSingleton().create("preset", "General");
    // A newly created engine material already has one technique with one pass.
    Ogre::Pass* pass = preset->getTechnique(0)->getPass(0);
    pass->setVertexProgram("presetVs");
    pass->setFragmentProgram("presetFs");
    pass->getVertexProgramParameters()->setNamedConstant("materialColour", Ogre::ColourValue(1.0f, 0.5f, 0.0f, 1.0f));
    pass->getVertexProgramParameters()->setNamedConstant("uvScale", Ogre::Vector2(2.0f, 4.0f));
    pass->getFragmentProgramParameters()->setNamedConstant("roughness", 0.7f);
    pass->getFragmentProgramParameters()->setNamedConstant("matellic", 0.3f);
    pass->createTextureUnitState("plaster.png")->setName("diffuse");
    pass->createTextureUnitState("unitz.png")->setName("normal_map");

    RenderMaterial* material = make();
    readFromEngineMaterial(*material, preset);
    // Green 0.5 becomes 127: 0.5 x 255 = 127.5 is cut off, not rounded.
    EXPECT_EQ(material->color(), QColor(255, 127, 0, 255));
    EXPECT_FLOAT_EQ(material->uvScale().x, 2.0f);
    EXPECT_FLOAT_EQ(material->uvScale().y, 4.0f);
    EXPECT_FLOAT_EQ(material->roughness(), 0.7f);
    EXPECT_FLOAT_EQ(material->matellic(), 0.3f);
    // The engine's bare file name gains the "inner:" prefix, without which the material's name
    // would load no texture.
    EXPECT_EQ(material->diffuse(), "inner:plaster.png");
    EXPECT_EQ(material->normalMap(), "inner:unitz.png");
}

// A preset without the constants (here: without any programs) or units leaves the fields
// as they were instead of failing in the engine.
TEST_F(RenderMaterialEngineGlTest, PresetWithoutConstantsKeepsTheFields)
{
    Ogre::MaterialPtr plain = Ogre::MaterialManager::getSingleton().create("plain", "General");
    makeProgram("colourOnlyVs", Ogre::GPT_VERTEX_PROGRAM, R"(#version 330
uniform mat4 worldViewProj;
in vec4 vertex;
void main() { gl_Position = worldViewProj * vertex; }
)");
    Ogre::MaterialPtr noConstants = Ogre::MaterialManager::getSingleton().create("noConstants", "General");
    // This preset has a vertex program that lacks the colour and scale constants, and no fragment
    // program at all; the plain one has neither program.
    noConstants->getTechnique(0)->getPass(0)->setVertexProgram("colourOnlyVs");

    for (const Ogre::MaterialPtr& preset : {plain, noConstants}) {
        RenderMaterial* material = make();
        // Set to something other than 1 before reading, so that a reader that resets the scale
        // would show. Colour and roughness are compared with a new material's own values, white
        // and 0.25.
        material->setUvScale(3.0f, 3.0f);
        readFromEngineMaterial(*material, preset);
        EXPECT_EQ(material->color(), QColor(255, 255, 255, 255)) << preset->getName();
        EXPECT_FLOAT_EQ(material->uvScale().x, 3.0f) << preset->getName();
        EXPECT_FLOAT_EQ(material->roughness(), 0.25f) << preset->getName();
        EXPECT_TRUE(material->diffuse().isEmpty()) << preset->getName();
    }
}

} // namespace
