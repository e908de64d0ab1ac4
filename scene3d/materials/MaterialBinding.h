#pragma once

#include "scene3d/materials/TargetBinding.h"

#include <OgreMaterial.h>

#include <vector>

class EnvReflectMaterial;
class RenderMaterial;

namespace Ogre {
class Entity;
class SceneNode;
class SubEntity;
} // namespace Ogre

// The parts of one 3D object drawn with one render material; the object writes every change
// of the material into their engine materials. The material's own connections live in the
// record's group, so dropping the record cuts exactly them.
struct MaterialBinding
{
    RenderMaterial* material = nullptr;
    // In binding order; a part bound twice is listed twice.
    std::vector<Ogre::SubEntity*> parts;
    // Set while the parts show the copy of this base that the parts of every material of the
    // same look share (ObjectBase3d::bindSharedMaterial); null once they show one of their own.
    Ogre::MaterialPtr lookBase;
    TargetBinding<EnvReflectMaterial> reflection;
    SignalSaferGroup materialConnections;
    // A picture the material names was still being decoded: its arrival is listened for.
    bool awaitsTextures = false;
};

// A mirrored twin of an engine entity that draws its reflective parts with the environment
// reflection material; a clone part is shown while its source part is bound to a reflective
// material.
struct ReflectionClone
{
    Ogre::SceneNode* node = nullptr;
    Ogre::Entity* source = nullptr;
    Ogre::Entity* clone = nullptr;
};
