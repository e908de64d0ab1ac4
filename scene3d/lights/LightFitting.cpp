/*
 * Turns a lamp's colour, brightness and switch into the glow of its bulb and the colour of its
 * light, without keeping any state.
 */
#include "scene3d/lights/LightFitting.h"

#include "foundation/Conversions.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <OgreEntity.h>

namespace LightFitting {

Ogre::ColourValue emissiveColour(const QColor& colour, float brightness, bool on)
{
    const Ogre::ColourValue dark(0.1f, 0.1f, 0.1f, 1.0f);
    if (!on)
        return dark;
    // Not clamped: a channel of 1 at brightness 1 gives 1.2, at brightness 0.5 it gives 0.65.
    return toColourValue(colour) * brightness * 1.1f + dark;
}

Ogre::ColourValue lightColour(const QColor& colour, float brightness)
{
    Ogre::ColourValue c = toColourValue(colour);
    // Brightness 0.8 becomes alpha 0.4; red, green and blue stay unscaled.
    c.a = brightness * 0.5f;
    return c;
}

void finishModel(ObjectBase3d& object, const Ogre::ColourValue& emissive)
{
    for (Ogre::Entity* e : object.entities())
        e->setCastShadows(false);
    object.setSelfLuminousColour(emissive);
}

} // namespace LightFitting
