#pragma once

#include <OgreMaterial.h>
#include <OgreVector.h>

#include <optional>
#include <string>
#include <vector>

namespace Ogre {
class Pass;
class TextureUnitState;
} // namespace Ogre

// Reads and writes of pass 0 of technique 0, where every engine material of a 3D object keeps
// its settings. A constant or unit the pass's programs do not declare is skipped: engine
// materials differ in what they carry, and a missing one must not abort a write.

Ogre::Pass* firstPass(const Ogre::MaterialPtr& material);

// False when the pass has no such program or the program no such constant.
bool setVertexConstant(Ogre::Pass* pass, const std::string& name, const float* values, size_t count);
bool setFragmentConstant(Ogre::Pass* pass, const std::string& name, const float* values, size_t count);
std::optional<std::vector<float>> vertexConstant(Ogre::Pass* pass, const std::string& name, size_t count);
std::optional<std::vector<float>> fragmentConstant(Ogre::Pass* pass, const std::string& name, size_t count);

// The pass's texture unit of that name, or null.
Ogre::TextureUnitState* textureUnit(Ogre::Pass* pass, const std::string& name);

// The box-projection constants of a reflection: a box about `centre` of half-size `half`,
// captured from `capture`.
void writeProjectionBox(Ogre::Pass* pass, const Ogre::Vector3& centre, const Ogre::Vector3& capture,
                        const Ogre::Vector3& half);
// Those of a reflection without a cube: a box too large to bound anything, about the origin.
void writeUnboundedProjectionBox(Ogre::Pass* pass);
