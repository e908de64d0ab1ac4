#include "render/HeadlessEngineFixture.h"

#include <OgreCodec.h>
#include <OgreRoot.h>
#include <QByteArray>

namespace {

// The engine started from the program's own plug-in list where no X display can be opened
// (none is set, or the shared test server is resetting as the process comes): the GL render
// system throws as it starts. The process must not end there. The engine goes on without it,
// with the plug-ins listed after it and a scene to build into, and the 3D view's start fails
// as on a machine without a usable graphics device.
class EngineStartTest : public HeadlessEngineFixture
{
protected:
    void SetUp() override
    {
        m_display = qgetenv("DISPLAY");
        // A display number no server of this machine answers on.
        qputenv("DISPLAY", ":65001");
        morePlugins = "Plugin=RenderSystem_GL3Plus\nPlugin=Codec_STBI\n";
        HeadlessEngineFixture::SetUp();
    }
    void TearDown() override
    {
        HeadlessEngineFixture::TearDown();
        qputenv("DISPLAY", m_display);
    }

private:
    QByteArray m_display;
};

} // namespace

TEST_F(EngineStartTest, ARenderSystemThatCannotOpenTheDisplayIsLeftOutAndTheWindowStartFails)
{
    EXPECT_EQ(Ogre::Root::getSingleton().getRenderSystemByName("OpenGL 3+ Rendering Subsystem"), nullptr);
    EXPECT_TRUE(Ogre::Codec::isCodecRegistered("png")) << "the plug-in listed after it did not start";
    EXPECT_FALSE(engine->initRenderWindow(1, 64, 48));
    EXPECT_FALSE(engine->isInitialised());
}
