#pragma once

#include <OgreQuaternion.h>

#include <string>

namespace Ogre {
class SubEntity;
}

// The material name a model part had in its MetaScene description. A tinted part draws with
// a copy of that material of its own; the model's material bindings still match it by this
// name.
std::string modelMaterialName(const Ogre::SubEntity* subEntity);

// The orientation a MetaScene "rotation" of (rx, ry, rz) degrees gives: the file's second
// angle turns about the engine's Z axis with its sign reversed, the third about its Y axis.
Ogre::Quaternion metaSceneOrientation(const Ogre::Vector3& degrees);
