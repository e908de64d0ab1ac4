/*
 * Turns the SMAA byte tables into engine textures. Both accessors go through tableTexture, which
 * looks the texture up by name and builds it only if it is not there yet.
 */
#include "render/engine/SmaaTextures.h"

#include <OgreImage.h>
#include <OgreTextureManager.h>

#include <vector>

namespace {

// Byte tables widened to four channels: the formats every GL driver samples alike.
Ogre::TexturePtr tableTexture(const char* name, const unsigned char* bytes, int width, int height, int channels)
{
    auto& textures = Ogre::TextureManager::getSingleton();
    if (Ogre::TexturePtr existing = textures.getByName(name, Ogre::RGN_INTERNAL))
        return existing;
    std::vector<unsigned char> rgba(size_t(width) * height * 4, 0);
    for (int i = 0; i < width * height; ++i) {
        // Channels the table lacks stay zero and alpha is full: an area texel (10, 20) becomes
        // (10, 20, 0, 255), a search texel (10) becomes (10, 0, 0, 255).
        for (int c = 0; c < channels; ++c)
            rgba[size_t(i) * 4 + c] = bytes[size_t(i) * channels + c];
        rgba[size_t(i) * 4 + 3] = 255;
    }
    Ogre::Image image;
    image.loadDynamicImage(rgba.data(), Ogre::uint32(width), Ogre::uint32(height), 1, Ogre::PF_BYTE_RGBA);
    // No mipmaps: a smaller level would blend neighbouring table entries into values that neither
    // holds.
    return textures.loadImage(name, Ogre::RGN_INTERNAL, image, Ogre::TEX_TYPE_2D, 0);
}

} // namespace

Ogre::TexturePtr SmaaTextures::areaTexture()
{
    return tableTexture("smaaAreaTex", area, areaWidth, areaHeight, 2);
}

Ogre::TexturePtr SmaaTextures::searchTexture()
{
    return tableTexture("smaaSearchTex", search, searchWidth, searchHeight, 1);
}
