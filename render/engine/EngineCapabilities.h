#pragma once

#include <string>

namespace Ogre {
class RenderSystemCapabilities;
}

// What the deferred view needs of the graphics device: float render targets, 32-bit
// indices, render to texture, three differently deep multiple render targets, a stencil
// buffer and GLSL 3.30. The name of the first capability the device lacks, or empty when it
// has them all.
std::string missingEngineCapability(const Ogre::RenderSystemCapabilities& capabilities);
