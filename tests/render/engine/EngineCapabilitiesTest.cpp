#include "render/engine/EngineCapabilities.h"

#include <OgreRenderSystemCapabilities.h>
#include <functional>
#include <gtest/gtest.h>

namespace {

Ogre::RenderSystemCapabilities fullCapabilities()
{
    Ogre::RenderSystemCapabilities caps;
    caps.setCapability(Ogre::RSC_TEXTURE_FLOAT);
    caps.setCapability(Ogre::RSC_32BIT_INDEX);
    caps.setCapability(Ogre::RSC_HWRENDER_TO_TEXTURE);
    caps.setNumMultiRenderTargets(4);
    caps.setCapability(Ogre::RSC_MRT_DIFFERENT_BIT_DEPTHS);
    caps.setCapability(Ogre::RSC_HWSTENCIL);
    caps.addShaderProfile("glsl330");
    return caps;
}

struct Refusal
{
    const char* missing;
    std::function<void(Ogre::RenderSystemCapabilities&)> take;
};

} // namespace

TEST(EngineCapabilitiesTest, ADeviceWithEveryCapabilityPasses)
{
    EXPECT_EQ(missingEngineCapability(fullCapabilities()), "");
}

TEST(EngineCapabilitiesTest, EachMissingCapabilityIsNamed)
{
    const Refusal refusals[] = {
        {"RSC_TEXTURE_FLOAT", [](auto& c) { c.unsetCapability(Ogre::RSC_TEXTURE_FLOAT); }},
        {"RSC_32BIT_INDEX", [](auto& c) { c.unsetCapability(Ogre::RSC_32BIT_INDEX); }},
        {"RSC_HWRENDER_TO_TEXTURE", [](auto& c) { c.unsetCapability(Ogre::RSC_HWRENDER_TO_TEXTURE); }},
        {"3 multiple render targets", [](auto& c) { c.setNumMultiRenderTargets(2); }},
        {"RSC_MRT_DIFFERENT_BIT_DEPTHS", [](auto& c) { c.unsetCapability(Ogre::RSC_MRT_DIFFERENT_BIT_DEPTHS); }},
        {"RSC_HWSTENCIL", [](auto& c) { c.unsetCapability(Ogre::RSC_HWSTENCIL); }},
        {"glsl330", [](auto& c) { c.removeShaderProfile("glsl330"); }},
    };
    for (const Refusal& refusal : refusals) {
        Ogre::RenderSystemCapabilities caps = fullCapabilities();
        refusal.take(caps);
        EXPECT_EQ(missingEngineCapability(caps), refusal.missing);
    }
}

TEST(EngineCapabilitiesTest, DirectXProfilesDoNotStandInForGlsl)
{
    Ogre::RenderSystemCapabilities caps = fullCapabilities();
    caps.removeShaderProfile("glsl330");
    caps.addShaderProfile("vs_5_0");
    caps.addShaderProfile("ps_5_0");
    EXPECT_EQ(missingEngineCapability(caps), "glsl330");
}
