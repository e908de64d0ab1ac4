#pragma once

#include <OgreMaterial.h>

#include <string>

// A private clone of the engine material of that name. A name the engine does not hold
// (a design may carry any text) clones "box_default_material" instead, with a log line.
Ogre::MaterialPtr cloneEngineMaterial(const std::string& name, const std::string& cloneName);
