#pragma once

#include "EngineFixture.h"

#include <OgreRenderWindow.h>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

// The engine root of EngineFixture plus the GL3Plus render system, the STBI image codec and
// a hidden 64 x 64 render window, for tests that need real textures and GPU programs (run
// under xvfb-run).
class GlEngineFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's software driver keeps blocks in its own globals and is unloaded with the GL
        // context; once unmapped, those blocks look leaked. Kept loaded, they stay reachable.
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
#endif
        root->loadPlugin(HOMEDESIGN_OGRE_PLUGIN_DIR "/RenderSystem_GL3Plus");
        root->loadPlugin(HOMEDESIGN_OGRE_PLUGIN_DIR "/Codec_STBI");
        Ogre::RenderSystem* gl = root->getRenderSystemByName("OpenGL 3+ Rendering Subsystem");
        ASSERT_NE(gl, nullptr);
        root->setRenderSystem(gl);
        root->initialise(false);
        Ogre::NameValuePairList options{{"hidden", "true"}};
        window = root->createRenderWindow("gl-test", 64, 64, false, &options);
    }

    Ogre::RenderWindow* window = nullptr;
};
