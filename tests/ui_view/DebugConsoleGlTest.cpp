/*
 * Types commands into the debug console and checks both its reply and the renderer behind it. The
 * render_set test reads the effect's switches after each command, while the reload tests look at
 * the reply and, for a working program, compare frames drawn before and after.
 */
#include "render_view/DeferredFixture.h"

#include "ui/QDebugConsole.h"

#include <OgreGpuProgramManager.h>
#include <OgreHighLevelGpuProgram.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <QLineEdit>
#include <cstring>

namespace {

class DebugConsoleGlTest : public DeferredFixture {
protected:
    QString run(const QString& command)
    {
        // The log keeps the replies of earlier commands, so its old length marks where this
        // command's output begins.
        const int before = console.log().size();
        console.commandLine()->setText(command);
        console.execute();
        return console.log().mid(before);
    }

    std::string dirLightProgram() const
    {
        return DeferringPostEffect::firstPass(effect->dirLightQuad())->getFragmentProgramName();
    }

    static bool samePixels(const Ogre::Image& a, const Ogre::Image& b)
    {
        // Comparing sizes first keeps memcmp within both buffers.
        return a.getSize() == b.getSize() && std::memcmp(a.getData(), b.getData(), a.getSize()) == 0;
    }

    QDebugConsole console;
};

TEST_F(DebugConsoleGlTest, RenderSetSwitchesOnlyTheNamedEffects)
{
    effect->setSimpleMode(false);
    // The arguments are, in order, SMAA, SSAO, shadows and simple mode. Those left out keep their
    // state, so the shadow switch is compared with its value from before the command.
    const bool shadow = effect->shadowEnabled();
    EXPECT_EQ(run("render_set 1 0"), "ok. \r\n");
    EXPECT_TRUE(effect->smaaEnabled());
    EXPECT_FALSE(effect->ssaoEnabled());
    EXPECT_EQ(effect->shadowEnabled(), shadow);
    EXPECT_FALSE(effect->simpleMode());

    run("render_set 0 1");
    EXPECT_FALSE(effect->smaaEnabled());
    EXPECT_TRUE(effect->ssaoEnabled());
    run("render_set 1 yes");
    EXPECT_TRUE(effect->smaaEnabled());
    EXPECT_FALSE(effect->ssaoEnabled()) << "anything but 1 is off";
    run("render_set 0 1 0 1");
    EXPECT_FALSE(effect->shadowEnabled());
    EXPECT_TRUE(effect->simpleMode());
    // With no arguments nothing changes: these are the values the previous command left.
    run("render_set");
    EXPECT_FALSE(effect->smaaEnabled());
    EXPECT_TRUE(effect->ssaoEnabled());
    EXPECT_TRUE(effect->simpleMode());
}

TEST_F(DebugConsoleGlTest, ReloadedLightProgramDrawsTheSameFrame)
{
    floor();
    add(Ogre::Vector3(0, 0, 1), Ogre::Vector3(4, 4, 2), objectMaterial(grey));
    effect->setSsaoEnabled(true);
    effect->setShadowEnabled(true);
    // The sun's program with ambient occlusion and shadows: the console's starting command.
    ASSERT_EQ(dirLightProgram(), "posteff_dirlight_p");
    render();
    const Ogre::Image before = render();
    // Without a lit box, two black frames would also pass as equal.
    ASSERT_GT(at(before, screen(Ogre::Vector3(0, 0, 2))).r, 0.1f) << "the sun lights the box";

    EXPECT_EQ(run("reloadshader posteff_dirlight_p"), "reloadshader posteff_dirlight_p success\r\nok. \r\n");
    const Ogre::Image after = render();
    EXPECT_TRUE(samePixels(before, after));
    EXPECT_EQ(dirLightProgram(), "posteff_dirlight_p");
}

TEST_F(DebugConsoleGlTest, ReloadFailuresSaySo)
{
    // The closing "ok." follows failures too, so only the line before it tells whether the reload
    // worked.
    EXPECT_EQ(run("reloadshader no_such_program"),
              "reloadshader no_such_program failed: no program of that name\r\nok. \r\n");
    // The trailing space gives an empty name, hence the two spaces in the reply.
    EXPECT_EQ(run("reloadshader "), "reloadshader  failed: no program of that name\r\nok. \r\n");

    Ogre::HighLevelGpuProgramPtr broken = Ogre::HighLevelGpuProgramManager::getSingleton().createProgram(
        "console_broken_p", Ogre::RGN_DEFAULT, "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
    broken->setSource("#version 330\nthis is no shader\n");
    // The engine reports the compile error either by an exception or by a flag.
    const QString said = run("reloadshader console_broken_p");
    // Only the fixed start and end are compared, as the reason in between depends on how the error
    // is reported.
    EXPECT_TRUE(said.startsWith("reloadshader console_broken_p failed: ")) << said.toStdString();
    EXPECT_TRUE(said.endsWith("\r\nok. \r\n"));
    EXPECT_FALSE(said.contains("success"));
    // The manager is a singleton that outlives the test, so the broken program would otherwise
    // stay registered under its name.
    Ogre::HighLevelGpuProgramManager::getSingleton().remove(broken);
}

} // namespace
