/*
 * Starts the render engine in a test view and checks what makes the start fail, how a resize
 * reaches the window, and that a tint stays with one entity. Tests that need altered engine files
 * work on a temporary copy of the engine folder: they copy it, write their own files into it,
 * switch the application directory to it and only then start the engine. The directory is switched
 * back when the copy goes out of scope.
 */
#include "render_view/ViewFixture.h"

#include "foundation/Files.h"
#include "render/TestMeshes.h"
#include "render/engine/DeviceCheck.h"
#include "render/engine/MetaSceneLoader.h"

#include <OgreEntity.h>
#include <OgreGpuProgramParams.h>
#include <OgreMaterial.h>
#include <OgreMeshSerializer.h>
#include <OgrePass.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

namespace {

// Copies the shipped "engine" folder into a program directory of the test's own, which
// the engine then starts from.
class EngineFolderCopy
{
public:
    // Only fills the temporary folder. The application directory stays as it was until use(), so a
    // test can still add or replace files before the engine sees them.
    EngineFolderCopy()
    {
        const QString from = appFilePath("/engine");
        QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            // The path below the engine folder is kept: a source file materials/a.material lands
            // in engine/materials/a.material of the copy.
            const QString to = dir.filePath("engine/" + QDir(from).relativeFilePath(file));
            // QFile::copy does not create folders, so the target's folder has to exist first.
            QDir().mkpath(QFileInfo(to).absolutePath());
            QFile::copy(file, to);
        }
        // Has to be read before use(), after which the application directory is the copy.
        original = appFilePath("");
    }
    // The body runs before the members are destroyed, so the application directory points away
    // from the temporary folder before QTemporaryDir deletes it.
    ~EngineFolderCopy() { setAppDir(original); }
    QString path(const QString& relative) const { return dir.filePath(relative); }
    void use() const { setAppDir(dir.path()); }

private:
    QTemporaryDir dir;
    QString original;
};

using EngineStartGlTest = ViewFixture;

} // namespace

TEST_F(EngineStartGlTest, AMaterialWhoseProgramIsMissingStopsTheStart)
{
    EngineFolderCopy program;
    // The fragment program is one the engine folder has, so the vertex program's name is the
    // reference that cannot be resolved.
    writeFileBytes("material broken\n{\n technique\n {\n  pass\n  {\n   vertex_program_ref no_such_program_v\n"
                   "   {\n   }\n   fragment_program_ref editor_line_p\n   {\n   }\n  }\n }\n}\n",
                   program.path("engine/materials/broken.material"));
    program.use();
    RenderEngine* engine = RenderEngine::instance();
    // A failed start must also leave no half-made state: the engine stays uninitialised and holds
    // no render window.
    EXPECT_FALSE(view->startEngine());
    EXPECT_FALSE(engine->isInitialised());
    EXPECT_EQ(engine->renderWindow(), nullptr);
}

TEST_F(EngineStartGlTest, AProgramThatDoesNotCompileStopsTheStart)
{
    EngineFolderCopy program;
    // Takes the place of the source of editor_line_p. The version line and the output are valid
    // GLSL; undefinedThing is declared nowhere, so the compiler has to reject it.
    writeFileBytes("#version 330 core\nout vec4 fragColour;\nvoid main() { fragColour = undefinedThing; }\n",
                   program.path("engine/program11/editor_line_p.glsl"));
    program.use();
    EXPECT_FALSE(view->startEngine());
    EXPECT_FALSE(RenderEngine::instance()->isInitialised());
}

TEST_F(EngineStartGlTest, ANewViewSizeReachesTheRenderWindowOnceTheResizesStop)
{
    RenderEngine* engine = RenderEngine::instance();
    ASSERT_TRUE(view->startEngine());
    // The render widget lies inside a border one pixel wide on each side, so 1002 x 702 leaves
    // 1000 x 700 for the window.
    view->resize(1002, 702);
    QTest::qWait(500);
    // Not yet: the view waits for ten checks 100 ms apart with no resize, and however late a
    // loaded machine runs the checks' timer, half a second holds at most five.
    EXPECT_EQ(engine->windowSize().width, 800);
    // Then it comes, however late those checks run; only a fault waits a minute.
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine->windowSize().width == 1000; }, 60000));
    EXPECT_EQ(engine->windowSize().width, 1000);
    EXPECT_EQ(engine->windowSize().height, 700);
    EXPECT_EQ(engine->renderWindow()->getWidth(), 1000u);
    EXPECT_EQ(view->renderWidget()->geometry(), QRect(1, 1, 1000, 700));
}

TEST(DeviceCheckGlTest, TheSoftwareRendererCanDrawTheView)
{
    EXPECT_FALSE(isDeviceInvalid());
}

TEST_F(EngineStartGlTest, ATintGoesToItsOwnEntityOnly)
{
    EngineFolderCopy program;
    QDir(program.path("")).mkpath("facility3d/tinted");
    for (const char* file : {"smoke_tint.material", "smoke_tint.program", "smoke_tint_v.glsl"})
        QFile::copy(QString(HOMEDESIGN_TEST_DATA "/smoke/") + file, program.path(QString("engine/materials/") + file));
    // Both objects share mesh and material, and only the first has a colour. Its red, green and
    // blue count to 255 while alpha is already a fraction.
    writeFileBytes(R"(<MetaScene>
        <a refMesh="box" position="0 0 0" scale="1 1 1" rotation="0 0 0" objectName="tinted" material="smoke_tint" color="255 128 0 0.5"/>
        <a refMesh="box" position="0 0 0" scale="1 1 1" rotation="0 0 0" objectName="plain" material="smoke_tint"/>
    </MetaScene>)", program.path("facility3d/tinted/metaScene.xml"));
    program.use();
    ASSERT_TRUE(view->startEngine());
    // The mesh file is written with the running engine, then found beside its description.
    {
        // The mesh is made under another name than the "box" the description asks for, and is
        // removed from the manager after the export, so loading has to go through the file.
        Ogre::MeshPtr box = makeTwoPartCube("boxMade");
        Ogre::MeshSerializer().exportMesh(box.get(), program.path("facility3d/tinted/box.mesh").toStdString());
        Ogre::MeshManager::getSingleton().remove(box);
    }
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    // Ogre lists a location's files when the location is added, and box.mesh was written after
    // that. Removing the folder and adding it again, with subfolders, makes the new file known.
    groups.removeResourceLocation(program.path("facility3d").toStdString(), Ogre::RGN_DEFAULT);
    groups.addResourceLocation(program.path("facility3d").toStdString(), "FileSystem", Ogre::RGN_DEFAULT, true);

    std::vector<Ogre::Entity*> entities;
    RenderEngine::instance()->loadMetaScene("/facility3d/tinted/metaScene.xml", entities);
    ASSERT_EQ(entities.size(), 2u);
    // Reads the colour the vertex program is given: physicalIndex is where materialColour starts
    // in the float constants, and its four channels follow one another.
    const auto colourOf = [](const Ogre::MaterialPtr& material) {
        const Ogre::GpuProgramParametersSharedPtr params =
            material->getTechnique(0)->getPass(0)->getVertexProgramParameters();
        const float* value = params->getFloatPointer(params->getConstantDefinition("materialColour").physicalIndex);
        return Ogre::ColourValue(value[0], value[1], value[2], value[3]);
    };
    const Ogre::ColourValue tint = colourOf(entities[0]->getSubEntity(0)->getMaterial());
    EXPECT_FLOAT_EQ(tint.r, 1.0f);
    // 128 of 255 is about 0.502, not exactly one half.
    EXPECT_FLOAT_EQ(tint.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(tint.b, 0.0f);
    EXPECT_FLOAT_EQ(tint.a, 0.5f);
    // Whatever material carries the tint, the name asked for through modelMaterialName must remain
    // the one in the description.
    EXPECT_EQ(modelMaterialName(entities[0]->getSubEntity(0)), "smoke_tint");
    // The material itself, which the other entity draws with, keeps its own colour.
    EXPECT_EQ(entities[1]->getSubEntity(0)->getMaterialName(), "smoke_tint");
    EXPECT_EQ(colourOf(entities[1]->getSubEntity(0)->getMaterial()), Ogre::ColourValue::White);
}

TEST_F(EngineStartGlTest, WithoutANativeWindowTheEngineDoesNotStart)
{
    RenderEngine* engine = RenderEngine::instance();
    // A window handle of 0 is refused with false, even though the size of 100 x 100 is usable.
    EXPECT_FALSE(engine->initRenderWindow(0, 100, 100));
    EXPECT_FALSE(engine->isInitialised());
    EXPECT_EQ(engine->renderWindow(), nullptr);
    // The refusal is not final: the view's own window still starts it.
    EXPECT_TRUE(view->startEngine());
}
