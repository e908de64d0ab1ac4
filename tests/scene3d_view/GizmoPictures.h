#pragma once

#include "render/DeferringPostEffect.h"
#include "render/RenderEngine.h"

#include <OgreImage.h>
#include <OgreRenderWindow.h>

#include <cmath>
#include <cstdlib>

// A frame as the engine draws it, through its compositor.
inline Ogre::Image grabFrame()
{
    RenderEngine::instance()->postEffect()->activate();
    Ogre::RenderWindow* window = RenderEngine::instance()->renderWindow();
    window->update();
    Ogre::Image shown(Ogre::PF_BYTE_RGBA, window->getWidth(), window->getHeight());
    window->copyContentsToMemory(shown.getPixelBox(), shown.getPixelBox(), Ogre::RenderTarget::FB_BACK);
    return shown;
}

// Whether a pixel within two of p is clearly of the colour: each channel within 0.3.
inline bool colourNear(const Ogre::Image& image, const Ogre::Vector2& p, const Ogre::ColourValue& colour)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int x = int(p.x) + dx, y = int(p.y) + dy;
            if (x < 0 || y < 0 || x >= int(image.getWidth()) || y >= int(image.getHeight()))
                continue;
            const Ogre::ColourValue c = image.getColourAt(size_t(x), size_t(y), 0);
            if (std::abs(c.r - colour.r) < 0.3f && std::abs(c.g - colour.g) < 0.3f && std::abs(c.b - colour.b) < 0.3f)
                return true;
        }
    }
    return false;
}
