#pragma once

#include <OgreTexture.h>

// The SMAA lookup tables, generated at build time (render/tools/smaa_textures.py).
struct SmaaTextures
{
    // Two bytes a texel (coverage below and above the revectorised edge).
    static const int areaWidth;
    static const int areaHeight;
    static const unsigned char area[];
    // One byte a texel (how far a search may still reach).
    static const int searchWidth;
    static const int searchHeight;
    static const unsigned char search[];

    // The two tables as engine textures, made on first use and then shared.
    static Ogre::TexturePtr areaTexture();
    static Ogre::TexturePtr searchTexture();
};
