#include "render_view/ViewFixture.h"

#include "render/TestMeshes.h"
#include "render/scene/ViewGlobals.h"

#include <OgreEntity.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <Plugins/OctreeSceneManager/OgreOctree.h>
#include <Plugins/OctreeSceneManager/OgreOctreeNode.h>

namespace {

// An object centred on an octree split plane fits neither octant and is filed anew, with a
// search through every node of its octant, on each update: dragging it slowed down with the
// size of the scene. Objects at the origin, along the axes and on the usual grids are filed in
// an octant that holds their centre.
TEST_F(ViewFixture, ObjectsOnTheAxesAreFiledInAnOctantHoldingTheirCentre)
{
    ASSERT_TRUE(view->startEngine());
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    if (scene->getTypeName() != "OctreeSceneManager")
        GTEST_SKIP() << "no octree in this engine";
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode();
    Ogre::Entity* box = scene->createEntity(makeTwoPartCube("octreeFilingBox"));
    node->attachObject(box);
    for (const Ogre::Vector3& at : {Ogre::Vector3::ZERO, Ogre::Vector3(0, 3, 0.5f), Ogre::Vector3(-36, 0, 0.5f),
                                    Ogre::Vector3(1.25f, -2.5f, 0), Ogre::Vector3(4.37f, 0.01f, 2.4f)}) {
        node->setPosition(at);
        node->_update(true, false);
        const Ogre::Octree* octant = static_cast<Ogre::OctreeNode*>(node)->getOctant();
        ASSERT_NE(octant, nullptr);
        const Ogre::Vector3 centre = node->_getWorldAABB().getCenter();
        EXPECT_TRUE(octant->mBox.getMinimum() < centre && centre < octant->mBox.getMaximum())
            << at << " in " << octant->mBox;
    }
    scene->destroySceneNode(node);
    scene->destroyEntity(box);
    Ogre::MeshManager::getSingleton().remove("octreeFilingBox", Ogre::RGN_DEFAULT);
}

} // namespace
