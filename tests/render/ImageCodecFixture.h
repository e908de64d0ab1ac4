#pragma once

#include "EngineFixture.h"

#include "document/storage/EmbedFile.h"
#include "render/materials/DocEmbedMirror.h"
#include "render/materials/ImageCodecGuard.h"

#include <OgreResourceGroupManager.h>

// The engine root of EngineFixture with the STBI image codec, guarded as the engine guards
// it, and no render system: enough to decode texture images.
class ImageCodecFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        root->loadPlugin(HOMEDESIGN_OGRE_PLUGIN_DIR "/Codec_STBI");
        guard = std::make_unique<ImageCodecGuard>();
    }

    void TearDown() override
    {
        mirror.reset();
        EmbedFileManager::instance().clear();
        guard.reset();
        EngineFixture::TearDown();
    }

    // From now on the design's embedded files are found in the group "DocEmbed", as the
    // engine sets it up.
    void mirrorEmbeddedFiles()
    {
        mirror = std::make_unique<DocEmbedMirror>();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        mirror->follow();
        groups.initialiseResourceGroup(DocEmbedMirror::GroupName);
    }

    std::unique_ptr<DocEmbedMirror> mirror;
    std::unique_ptr<ImageCodecGuard> guard;
};
