#pragma once

#include "render/MemoryArchive.h"

#include <OgreArchiveManager.h>
#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>
#include <memory>

// An engine root with the GL3Plus render system, the STBI image codec and a hidden 64 x 64
// render window, for tests that need real textures and GPU programs (run under xvfb-run).
class GlEngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        log = std::make_unique<Ogre::LogManager>();
        log->createLog("gl-engine-test.log", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        root->loadPlugin(HOMEDESIGN_OGRE_PLUGIN_DIR "/RenderSystem_GL3Plus");
        root->loadPlugin(HOMEDESIGN_OGRE_PLUGIN_DIR "/Codec_STBI");
        Ogre::RenderSystem* gl = root->getRenderSystemByName("OpenGL 3+ Rendering Subsystem");
        ASSERT_NE(gl, nullptr);
        root->setRenderSystem(gl);
        root->initialise(false);
        Ogre::NameValuePairList options{{"hidden", "true"}};
        window = root->createRenderWindow("gl-test", 64, 64, false, &options);
        Ogre::ArchiveManager::getSingleton().addArchiveFactory(&memoryArchives);
    }

    void TearDown() override
    {
        root.reset();
        log.reset();
    }

    Ogre::MemoryArchiveFactory memoryArchives;
    std::unique_ptr<Ogre::LogManager> log;
    std::unique_ptr<Ogre::Root> root;
    Ogre::RenderWindow* window = nullptr;
};
