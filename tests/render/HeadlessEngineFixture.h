#pragma once

#include "foundation/Files.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/ViewGlobals.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The engine object without a render system, in a program directory of its own whose
// plug-in list names only the octree scene manager: scene nodes, entities, manual meshes
// and cameras work, GPU programs do not.
class HeadlessEngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        QDir(programDir.path()).mkpath("engine");
        writeFileBytes(QByteArray("PluginFolder=" HOMEDESIGN_OGRE_PLUGIN_DIR "\nPlugin=Plugin_OctreeSceneManager\n")
                           + morePlugins,
                       programDir.filePath("engine/ogreplugins.cfg"));
        setAppDir(programDir.path());
        engine = RenderEngine::instance();
        ASSERT_NE(ViewGlobals::sceneManager(), nullptr);
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        scene = ViewGlobals::sceneManager();
    }

    void TearDown() override
    {
        RenderEngine::resetInstance();
        buffers.reset();
        initAppDir();
    }

    QString programPath(const QString& relative) const { return programDir.filePath(relative); }

    // Lines of further plug-ins ("Plugin=Codec_STBI\n"), set before SetUp.
    QByteArray morePlugins;
    QTemporaryDir programDir;
    RenderEngine* engine = nullptr;
    Ogre::SceneManager* scene = nullptr;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
};
