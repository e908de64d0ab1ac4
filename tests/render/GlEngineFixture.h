#pragma once

#include "EngineFixture.h"

#include "support/KeepGlDriverLoaded.h"

#include "render/materials/ImageCodecGuard.h"

#include <OgreRenderWindow.h>

#include <memory>

// The engine root of EngineFixture plus the GL3Plus render system, the STBI image codec
// guarded as the engine guards it, and a hidden 64 x 64 render window, for tests that need
// real textures and GPU programs (run under xvfb-run).
class GlEngineFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        keepGlDriverLoaded();
        root->loadPlugin(HOMEDESIGN_OGRE_PLUGIN_DIR "/RenderSystem_GL3Plus");
        root->loadPlugin(HOMEDESIGN_OGRE_PLUGIN_DIR "/Codec_STBI");
        guard = std::make_unique<ImageCodecGuard>();
        Ogre::RenderSystem* gl = root->getRenderSystemByName("OpenGL 3+ Rendering Subsystem");
        ASSERT_NE(gl, nullptr);
        root->setRenderSystem(gl);
        root->initialise(false);
        Ogre::NameValuePairList options{{"hidden", "true"}};
        window = root->createRenderWindow("gl-test", 64, 64, false, &options);
    }

    void TearDown() override
    {
        guard.reset();
        EngineFixture::TearDown();
    }

    std::unique_ptr<ImageCodecGuard> guard;
    Ogre::RenderWindow* window = nullptr;
};
