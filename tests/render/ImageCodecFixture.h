#pragma once

#include "EngineFixture.h"

// The engine root of EngineFixture with the STBI image codec and no render system: enough
// to decode texture images.
class ImageCodecFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        root->loadPlugin(HOMEDESIGN_OGRE_PLUGIN_DIR "/Codec_STBI");
    }
};
