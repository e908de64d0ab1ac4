/*
 * Checks a device's reported capabilities against a fixed list and names the first one missing, so
 * the order of the list decides which name is returned when several are absent.
 */
#include "render/engine/EngineCapabilities.h"

#include <OgreRenderSystemCapabilities.h>

std::string missingEngineCapability(const Ogre::RenderSystemCapabilities& caps)
{
    struct Check
    {
        const char* name;
        bool present;
    };
    const Check checks[] = {
        {"RSC_TEXTURE_FLOAT", caps.hasCapability(Ogre::RSC_TEXTURE_FLOAT)},
        {"RSC_32BIT_INDEX", caps.hasCapability(Ogre::RSC_32BIT_INDEX)},
        {"RSC_HWRENDER_TO_TEXTURE", caps.hasCapability(Ogre::RSC_HWRENDER_TO_TEXTURE)},
        {"3 multiple render targets", caps.getNumMultiRenderTargets() >= 3},
        {"RSC_MRT_DIFFERENT_BIT_DEPTHS", caps.hasCapability(Ogre::RSC_MRT_DIFFERENT_BIT_DEPTHS)},
        {"RSC_HWSTENCIL", caps.hasCapability(Ogre::RSC_HWSTENCIL)},
        {"glsl330", caps.isShaderProfileSupported("glsl330")},
    };
    // With two render targets and no stencil, for example, the result is "3 multiple render
    // targets".
    for (const Check& check : checks) {
        if (!check.present)
            return check.name;
    }
    return {};
}
