/*
 * Starts the engine from a view and checks how the start ends: two tests give it a damaged copy of
 * the shipped folder and expect a refusal, one follows a view resize through to the render window,
 * and one runs the device check on its own. The damaging tests copy the folder, change one file in
 * the copy and only then point the application directory at it, so the shipped files stay as they
 * are.
 */
#include "ViewFixture.h"

#include "foundation/Files.h"
#include "render/DeviceCheck.h"

#include <OgreRenderWindow.h>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

// Copies the shipped "engine" folder into a program directory of the test's own, which
// the engine then starts from.
class EngineFolderCopy
{
public:
    EngineFolderCopy()
    {
        const QString from = appFilePath("/engine");
        QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QString to = dir.filePath("engine/" + QDir(from).relativeFilePath(file));
            // QFile::copy makes no folders, so the parent comes first.
            QDir().mkpath(QFileInfo(to).absolutePath());
            QFile::copy(file, to);
        }
        // Read before use() can switch the directory, for the destructor to restore.
        original = appFilePath("");
    }
    ~EngineFolderCopy() { setAppDir(original); }
    QString path(const QString& relative) const { return dir.filePath(relative); }
    void use() const { setAppDir(dir.path()); }

private:
    // Removed after the destructor's body, when the application directory no longer points into
    // it.
    QTemporaryDir dir;
    QString original;
};

using EngineStartGlTest = ViewFixture;

} // namespace

TEST_F(EngineStartGlTest, AMaterialWhoseProgramIsMissingStopsTheStart)
{
    EngineFolderCopy program;
    writeFileBytes("material broken\n{\n technique\n {\n  pass\n  {\n   vertex_program_ref no_such_program_v\n"
                   "   {\n   }\n   fragment_program_ref editor_line_p\n   {\n   }\n  }\n }\n}\n",
                   program.path("engine/materials/broken.material"));
    program.use();
    RenderEngine* engine = RenderEngine::instance();
    EXPECT_FALSE(view->startEngine());
    EXPECT_FALSE(engine->isInitialised());
    EXPECT_EQ(engine->renderWindow(), nullptr);
}

TEST_F(EngineStartGlTest, AProgramThatDoesNotCompileStopsTheStart)
{
    EngineFolderCopy program;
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
    // The render widget sits inside a one-pixel border, so 1002 x 702 leaves 1000 x 700 at (1, 1).
    view->resize(1002, 702);
    QTest::qWait(500);
    // Not yet: the view waits for a second of quiet.
    EXPECT_EQ(engine->windowSize().width, 800);
    QElapsedTimer clock;
    clock.start();
    while (engine->windowSize().width != 1000 && clock.elapsed() < 3000)
        QTest::qWait(50);
    EXPECT_EQ(engine->windowSize().width, 1000);
    EXPECT_EQ(engine->windowSize().height, 700);
    EXPECT_EQ(engine->renderWindow()->getWidth(), 1000u);
    EXPECT_EQ(view->renderWidget()->geometry(), QRect(1, 1, 1000, 700));
}

TEST(DeviceCheckGlTest, TheSoftwareRendererCanDrawTheView)
{
    EXPECT_FALSE(isDeviceInvalid());
}
