/*
 * Stores the mask as a user value on the node and resolves inheritance by walking up the parents
 * at each lookup.
 */
#include "render/scene/ProbeMask.h"

#include <OgreAny.h>
#include <OgreNode.h>
#include <OgreSceneNode.h>
#include <OgreUserObjectBindings.h>

namespace {
const char* const MaskKey = "probeMask";
}

void setProbeMask(Ogre::SceneNode* node, unsigned mask)
{
    node->getUserObjectBindings().setUserAny(MaskKey, Ogre::Any(mask));
}

unsigned probeMask(const Ogre::Node* node)
{
    for (; node; node = node->getParent()) {
        const Ogre::Any& value = node->getUserObjectBindings().getUserAny(MaskKey);
        // A node's own mask of 0 also ends the walk, hiding it from an ancestor's mask.
        if (value.has_value())
            return Ogre::any_cast<unsigned>(value);
    }
    return 0;
}
