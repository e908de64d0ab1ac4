#pragma once

#include "foundation/PictureSize.h"

#include <OgreMaterial.h>
#include <OgreTexture.h>
#include <QString>
#include <optional>

class RenderMaterial;
struct EngineMaterialValues;

// The engine side of render materials: the material holds names and values, these turn
// them into engine textures and read engine material presets back into them. They need a
// running engine (its texture manager and GPU programs).

// The engine texture a texture name stands for ("inner:" from the group "General",
// "embed:" from "DocEmbed"). Null for any other name, for a name whose image the group does
// not hold and for an image the codecs would refuse (no declared size, one above the texture
// limits, damaged data), so a damaged design shows an untextured surface instead of failing in
// the engine. The program's own pictures ("inner:") are loaded by the engine when first drawn.
// The design's pictures ("embed:") make textures of at most kMaxTextureSide pixels a side
// (textureSizeOf), one for each picture: while the engine's TextureDecodes lives, the first
// call starts the picture's decode on a worker and gives null, as do the calls until it has
// arrived (engineTextureDecoding; TextureDecodes::arrived tells when); without one, the picture
// is decoded at once.
Ogre::TexturePtr loadEngineTexture(const QString& textureName);
// The picture of that texture name is being decoded: its texture is still to come.
bool engineTextureDecoding(const QString& textureName);
// The size the picture of that texture name declares, read from its header without decoding
// it; nothing when the name gives no texture.
std::optional<PictureSize> texturePictureSize(const QString& textureName);
// The design's pictures were cleared: the manager lets their textures go (each lives on while
// a material still holds it), and a picture refused before may be tried again.
void forgetEmbeddedTextures();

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
