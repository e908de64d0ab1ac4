#pragma once

namespace Ogre {
class SceneManager;
}

// The octree files a node in the octant holding its box's centre, but a node centred exactly on
// one of its split planes fits neither side: every update of that node files it anew, searching
// all the nodes of its octant, so dragging an object that stands on such a plane slows down with
// the size of the scene. The default planes pass through the origin and along the axes, where
// designs put things; this moves them by half the finest octant (with the default octree, to
// 39.0625 m plus whole octants: odd sixteenths of a metre, which no centimetre grid reaches).
// Scene managers without an octree are left alone.
void placeOctreeOffTheAxes(Ogre::SceneManager* scene);
