#pragma once

#include <OgreMaterial.h>
#include <OgreTexture.h>
#include <QString>

class RenderMaterial;
struct EngineMaterialValues;

// The engine side of render materials: the material holds names and values, these turn
// them into engine textures and read engine material presets back into them. They need a
// running engine (its texture manager and GPU programs).

// The engine texture a texture name stands for ("inner:" from the group "General",
// "embed:" from "DocEmbed"), created on first use and loaded by the engine when drawn.
// Null for any other name, for a name whose image the group does not hold and for an image
// the codecs would refuse (no declared size, or one above the texture limits), so a damaged
// design shows an untextured surface instead of failing in the engine.
Ogre::TexturePtr loadEngineTexture(const QString& textureName);

// The engine textures the material's "diffuse" and "normalMap" name, or null.
Ogre::TexturePtr loadDiffuseTexture(const RenderMaterial& material);
Ogre::TexturePtr loadNormalTexture(const RenderMaterial& material);

// What pass 0 of technique 0 of an engine material preset says about the surface: the
// vertex program constants "materialColour" and "uvScale", the fragment program constants
// "roughness" and "matellic", and the textures of the units named "diffuse" and
// "normal_map" (as "inner:" names). Constants and units the material lacks are absent.
EngineMaterialValues engineMaterialValues(const Ogre::MaterialPtr& material);

// Takes colour, texture scale, roughness, metalness and texture names from an engine
// material preset into the material, without notification; what the preset lacks stays.
void readFromEngineMaterial(RenderMaterial& material, const Ogre::MaterialPtr& engineMaterial);
