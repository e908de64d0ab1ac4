#pragma once

#include <OgreMaterial.h>

#include <functional>
#include <string>

// A private copy of the material under the new name. Its holders alone keep it: the engine's
// material registry does not list it, so it ends with the last holder and nothing is searched
// to take it out (the registry finds an entry to remove by walking every material of its
// group, which made taking down a large home quadratic). Nothing finds it by name.
Ogre::MaterialPtr privateMaterialCopy(Ogre::Material& source, const std::string& name);

// A private copy of the engine material of that name. A name the engine does not hold
// (a design may carry any text) copies "box_default_material" instead, with a log line.
Ogre::MaterialPtr cloneEngineMaterial(const std::string& name, const std::string& cloneName);

// The copy that everything asking with the same key shows: `make` makes it when no copy of
// the key is shown. Like a private copy it lives while something holds it, as long as the
// last part that shows it. A key names all that a copy's making writes into it; a part that
// changes on its own takes a private copy of what it shows first.
Ogre::MaterialPtr sharedMaterialCopy(const std::string& key, const std::function<Ogre::MaterialPtr()>& make);

// The copy of the engine material of that name (as cloneEngineMaterial) that every part asking
// for it shows. Nothing writes into it: a part bound to a material of the design shows the copy
// of its look (ObjectBase3d::bindSharedMaterial).
Ogre::MaterialPtr sharedEngineMaterialCopy(const std::string& name);
