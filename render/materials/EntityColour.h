#pragma once

#include <OgreColourValue.h>

namespace Ogre {
class Entity;
}

// The custom renderable parameter that carries an entity's own colour; programs read it as
// "param_named_auto entityColour custom 1".
constexpr size_t EntityColourParameter = 1;

// Gives every sub-entity of the entity the colour, without touching the shared material.
void setEntityColour(Ogre::Entity* entity, const Ogre::ColourValue& colour);
