#pragma once

#include <OgreVector.h>

class HomeEntityBase;

// What the lamp and ceiling tools place: each creator returns a new entity, not yet in a
// document, standing at its height at the plan origin.

// A ceiling lamp (HomePointLight) at 2.72 m.
HomeEntityBase* createPointLight();
// A spot lamp (HomeLampLight) at 2.88 m.
HomeEntityBase* createLampLight();
// A rectangular ceiling 2 x 0.5 m, 0.3 m high, at 2.6 m, with the shipped ceiling material.
HomeEntityBase* createCeilingRect();

// The position callback of the spot lamp: over the underside of a ceiling of the document
// (strictly inside it) the lamp hangs 0.01 m below that underside; elsewhere z is left alone.
void fitLampUnderCeiling(Ogre::Vector3& position);
