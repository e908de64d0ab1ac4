/*
 * Stores the colour as (r, g, b, a) on each sub-entity itself; a later call replaces the earlier
 * value.
 */
#include "render/materials/EntityColour.h"

#include <OgreEntity.h>
#include <OgreSubEntity.h>

void setEntityColour(Ogre::Entity* entity, const Ogre::ColourValue& colour)
{
    const Ogre::Vector4 value(colour.r, colour.g, colour.b, colour.a);
    for (size_t i = 0; i < entity->getNumSubEntities(); ++i)
        entity->getSubEntity(i)->setCustomParameter(EntityColourParameter, value);
}
