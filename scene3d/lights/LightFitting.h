#pragma once

#include <OgreColourValue.h>
#include <QColor>

class ObjectBase3d;

// What the two lamp objects share: the colours they derive from a lamp's fields and the
// finishing of every model they load.
namespace LightFitting {

// The glow of the bulb parts: colour x brightness x 1.1 + 0.1 (alpha included) while the
// lamp is on, a dark grey while it is off.
Ogre::ColourValue emissiveColour(const QColor& colour, float brightness, bool on);
// The light itself: the colour with half the brightness in alpha, where the light passes read
// the intensity.
Ogre::ColourValue lightColour(const QColor& colour, float brightness);
// A fitting's own model never shadows its light, and its bulb shows the lamp's state; run
// after every load, since a reload brings fresh parts.
void finishModel(ObjectBase3d& object, const Ogre::ColourValue& emissive);

} // namespace LightFitting
