#pragma once

#include "render/engine/DeferringPostEffect.h"
#include "render/engine/RenderEngine.h"

#include <OgreImage.h>
#include <OgreRenderWindow.h>
#include <Overlay/OgreOverlayElement.h>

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

// Each channel within 0.3 of the colour's.
inline bool clearlyOf(const Ogre::ColourValue& c, const Ogre::ColourValue& colour)
{
    return std::abs(c.r - colour.r) < 0.3f && std::abs(c.g - colour.g) < 0.3f && std::abs(c.b - colour.b) < 0.3f;
}

// How many of the pixels within two of p (of at most 25) are clearly of the colour.
inline int pixelsOf(const Ogre::Image& image, const Ogre::Vector2& p, const Ogre::ColourValue& colour)
{
    int count = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int x = int(p.x) + dx, y = int(p.y) + dy;
            if (x < 0 || y < 0 || x >= int(image.getWidth()) || y >= int(image.getHeight()))
                continue;
            count += clearlyOf(image.getColourAt(size_t(x), size_t(y), 0), colour);
        }
    }
    return count;
}

// Whether a pixel within two of p is clearly of the colour.
inline bool colourNear(const Ogre::Image& image, const Ogre::Vector2& p, const Ogre::ColourValue& colour)
{
    return pixelsOf(image, p, colour) > 0;
}

// Whether most pixels within two of p are clearly of the colour: the part covers the point
// instead of just passing by it.
inline bool colourDominates(const Ogre::Image& image, const Ogre::Vector2& p, const Ogre::ColourValue& colour)
{
    return pixelsOf(image, p, colour) > 12;
}

// Whether an overlay box, as drawn, shows its caption: light glyph pixels on its dark ground,
// both well inside the box, so neither a filled box nor an empty one passes.
inline bool boxShowsCaption(const Ogre::Image& image, const Ogre::OverlayElement* box)
{
    int light = 0, dark = 0, inside = 0;
    for (int y = int(box->getTop()) + 2; y < int(box->getTop() + box->getHeight()) - 2; ++y) {
        for (int x = int(box->getLeft()) + 2; x < int(box->getLeft() + box->getWidth()) - 2; ++x) {
            if (x < 0 || y < 0 || x >= int(image.getWidth()) || y >= int(image.getHeight()))
                continue;
            const Ogre::ColourValue c = image.getColourAt(size_t(x), size_t(y), 0);
            light += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
            dark += c.r < 0.35f && c.g < 0.35f && c.b < 0.35f;
            ++inside;
        }
    }
    return light > 30 && dark > inside / 2;
}
