/*
 * Takes a snapshot of scene contents as a comparable tuple, so that equal counts before and after
 * an action show no net change.
 */
#pragma once

#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <tuple>

// Nodes below the root, entities and meshes: what a tool may leave behind.
using SceneCounts = std::tuple<size_t, size_t, size_t>;

// Counts all descendants but not the node itself: one child with two children gives 3.
inline size_t nodesBelow(Ogre::Node* node)
{
    size_t count = 0;
    for (Ogre::Node* child : node->getChildren())
        count += 1 + nodesBelow(child);
    return count;
}

inline SceneCounts sceneCounts(Ogre::SceneManager* scene)
{
    size_t meshes = 0;
    for (auto it = Ogre::MeshManager::getSingleton().getResourceIterator(); it.hasMoreElements(); it.moveNext())
        ++meshes;
    return {nodesBelow(scene->getRootSceneNode()), scene->getMovableObjects("Entity").size(), meshes};
}
