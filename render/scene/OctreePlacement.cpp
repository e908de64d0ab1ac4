/*
 * Reads the octree's box and depth as scene manager options and writes the box back shifted, so
 * each further call shifts it again.
 */
#include "render/scene/OctreePlacement.h"

#include <OgreAxisAlignedBox.h>
#include <OgreSceneManager.h>

void placeOctreeOffTheAxes(Ogre::SceneManager* scene)
{
    Ogre::AxisAlignedBox box;
    int depth = 0;
    if (!scene || !scene->getOption("Size", &box) || !scene->getOption("Depth", &depth) || box.isNull()
        || box.isInfinite())
        return;
    // A side of 20000 at depth 8 gives 78.125, half of which is 39.0625.
    const Ogre::Vector3 finest = box.getSize() / Ogre::Real(1 << depth);
    box.setExtents(box.getMinimum() + finest / 2, box.getMaximum() + finest / 2);
    scene->setOption("Size", &box);
}
