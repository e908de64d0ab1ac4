#include "render/scene/ObjectNodes.h"

#include <OgreAny.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreUserObjectBindings.h>

#include <string>

namespace {

// Removing a node searches its group's list, and removing an emptied group the root's: at 256
// a group, both stay a few hundred long for a design of 70,000 objects.
constexpr std::size_t NodesPerGroup = 256;
const char* const GroupPrefix = "objectNodes/";
// On the root: how many object nodes it was given. A number, which outlives any node it names.
const char* const CountKey = "objectNodeCount";

} // namespace

bool isObjectNodeGroup(const Ogre::SceneNode* node)
{
    return node->getName().compare(0, std::char_traits<char>::length(GroupPrefix), GroupPrefix) == 0;
}

Ogre::SceneNode* createObjectNode(Ogre::SceneManager* scene)
{
    Ogre::SceneNode* root = scene->getRootSceneNode();
    Ogre::UserObjectBindings& bindings = root->getUserObjectBindings();
    const Ogre::Any& stored = bindings.getUserAny(CountKey);
    const std::size_t count = stored.has_value() ? Ogre::any_cast<std::size_t>(stored) : 0;
    bindings.setUserAny(CountKey, Ogre::Any(count + 1));
    // The groups fill in turn; one emptied before it filled is made again under its name.
    const std::string name = GroupPrefix + std::to_string(count / NodesPerGroup);
    Ogre::SceneNode* group = scene->getSceneNode(name, false);
    if (!group)
        group = root->createChildSceneNode(name);
    return group->createChildSceneNode();
}

void destroyNodeTree(Ogre::SceneNode* node)
{
    Ogre::SceneManager* scene = node->getCreator();
    Ogre::SceneNode* parent = node->getParentSceneNode();
    // The engine destroys the children first to last, each then the first of its parent's
    // list, and destroySceneNode takes the node from its parent's list through the node.
    node->removeAndDestroyAllChildren();
    scene->destroySceneNode(node);
    if (parent && parent->getChildren().empty() && isObjectNodeGroup(parent))
        scene->destroySceneNode(parent);
}
