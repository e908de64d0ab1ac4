/*
 * Builds line meshes through LineObject in a headless engine and checks them mostly from the
 * engine's side, reading back the vertex buffer, the mesh bounds, the entity and the scene node.
 * Two helpers do that reading: one copies the shared vertices out under a lock, the other returns
 * the mesh's bounds. The grid cases at the end work on a plain vector of points, so they use no
 * fixture and start no engine.
 */
#include "render/HeadlessEngineFixture.h"

#include "render/meshes/LineObject.h"
#include "render/scene/ProbeMask.h"

#include <OgreEntity.h>
#include <OgreHardwareBuffer.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>

namespace {

using LineObjectTest = HeadlessEngineFixture;

// The positions the mesh's vertex buffer holds.
std::vector<Ogre::Vector3> meshVertices(const LineObject& line)
{
    const Ogre::VertexData* data = line.entity()->getMesh()->sharedVertexData;
    // The guard keeps the buffer mapped until the function returns, and the vector is copied out
    // before that. The cast below needs buffer 0 to hold packed positions and nothing else per
    // vertex.
    Ogre::HardwareBufferLockGuard lock(data->vertexBufferBinding->getBuffer(0), Ogre::HardwareBuffer::HBL_READ_ONLY);
    const auto* p = static_cast<const Ogre::Vector3*>(lock.pData);
    return std::vector<Ogre::Vector3>(p, p + data->vertexCount);
}

Ogre::AxisAlignedBox meshBounds(const LineObject& line)
{
    return line.entity()->getMesh()->getBounds();
}

} // namespace

TEST_F(LineObjectTest, PairsBecomeALineListInQueue70ThatIsNeverPicked)
{
    // Without an index list the points pair up in order: 0-1 and 2-3 are the two segments, hence
    // four indices.
    LineObject line({Ogre::Vector3(0, 0, 0), Ogre::Vector3(1, 0, 0), Ogre::Vector3(0, 2, 0), Ogre::Vector3(0, 2, 3)});
    const Ogre::SubMesh* sub = line.entity()->getMesh()->getSubMesh(0);
    EXPECT_EQ(sub->operationType, Ogre::RenderOperation::OT_LINE_LIST);
    EXPECT_TRUE(sub->useSharedVertices);
    EXPECT_EQ(line.indexCount(), 4u);
    EXPECT_EQ(line.entity()->getRenderQueueGroup(), 70);
    EXPECT_FALSE(line.entity()->getCastShadows());
    EXPECT_EQ(probeMask(line.sceneNode()), 0u);
    EXPECT_EQ(line.sceneNode()->getParentSceneNode(), scene->getRootSceneNode());
    // rfind with start position 0 can match at the front alone, so this is a prefix test.
    EXPECT_EQ(line.entity()->getMesh()->getName().rfind("LineMesh_{", 0), 0u);
    EXPECT_TRUE(meshBounds(line).contains(Ogre::AxisAlignedBox(0, 0, 0, 1, 2, 3)));

    line.setIndexCount(2);
    EXPECT_EQ(line.indexCount(), 2u);
    // A count above what the mesh holds is cut to its four indices. Getting four back also shows
    // that the earlier cut to two discarded nothing.
    line.setIndexCount(100);
    EXPECT_EQ(line.indexCount(), 4u);
}

TEST_F(LineObjectTest, MovingAPointRewritesTheVerticesAndTheBounds)
{
    LineObject line({Ogre::Vector3(0, 0, 0), Ogre::Vector3(1, 0, 0), Ogre::Vector3(0, 1, 0), Ogre::Vector3(1, 1, 0)});
    line.setPoint(1, Ogre::Vector3(5, 0, 0));
    std::vector<Ogre::Vector3> vertices = meshVertices(line);
    EXPECT_EQ(vertices[1], Ogre::Vector3(5, 0, 0));
    EXPECT_EQ(vertices[3], Ogre::Vector3(1, 1, 0));
    // Compared with >= because the engine may pad the bounds beyond the farthest point.
    EXPECT_GE(meshBounds(line).getMaximum().x, 5.0f);
    // A point that does not exist changes nothing.
    line.setPoint(4, Ogre::Vector3(9, 9, 9));
    EXPECT_EQ(meshVertices(line), vertices);
}

TEST_F(LineObjectTest, ReplacedPointsFitTheBuffer)
{
    LineObject line({Ogre::Vector3(0, 0, 0), Ogre::Vector3(1, 0, 0), Ogre::Vector3(0, 1, 0), Ogre::Vector3(1, 1, 0)});
    // With two indices the segment 0-1 alone is drawn. The points at y = 8 set below still go into
    // the list but must not stretch the bounds, so the maximum y stays under 1 and the maximum x
    // stays near 3.
    line.setIndexCount(2);
    // More points than the mesh holds: the first four are drawn, bounds follow the drawn segment.
    line.setPoints({Ogre::Vector3(2, 0, 0), Ogre::Vector3(3, 0, 0), Ogre::Vector3(0, 8, 0), Ogre::Vector3(1, 8, 0),
                    Ogre::Vector3(50, 50, 50)});
    EXPECT_EQ(meshVertices(line)[0], Ogre::Vector3(2, 0, 0));
    EXPECT_LT(meshBounds(line).getMaximum().y, 1.0f);
    EXPECT_LT(meshBounds(line).getMaximum().x, 4.0f);
    // Fewer points than the mesh holds: nothing is read past the list's end.
    line.setIndexCount(4);
    // One point replaces vertex 0 alone; vertex 1 keeps the (3, 0, 0) written by the previous
    // call, although all four indices are drawn again.
    line.setPoints({Ogre::Vector3(7, 0, 0)});
    const std::vector<Ogre::Vector3> vertices = meshVertices(line);
    EXPECT_EQ(vertices[0], Ogre::Vector3(7, 0, 0));
    EXPECT_EQ(vertices[1], Ogre::Vector3(3, 0, 0));
    EXPECT_FALSE(meshBounds(line).isNull());
}

TEST_F(LineObjectTest, SegmentsNamingMissingPointsAreDropped)
{
    // Of the pairs, 0-1 is kept, 1-7 goes because there are only three points, and the last 2 has
    // no partner. Two indices remain.
    LineObject line({Ogre::Vector3(0, 0, 0), Ogre::Vector3(1, 0, 0), Ogre::Vector3(2, 0, 0)}, {0, 1, 1, 7, 2});
    EXPECT_EQ(line.indexCount(), 2u);
    // Three points without an index list leave the third one unpaired, so it is not drawn.
    LineObject odd({Ogre::Vector3(0, 0, 0), Ogre::Vector3(1, 0, 0), Ogre::Vector3(2, 0, 0)});
    EXPECT_EQ(odd.indexCount(), 2u);
    LineObject empty(std::vector<Ogre::Vector3>{});
    EXPECT_EQ(empty.indexCount(), 0u);
}

TEST_F(LineObjectTest, UnitWireBoxScaledByItsNodeSpansTheScale)
{
    std::unique_ptr<LineObject> box(LineObject::createUnitWireBox());
    // A box has 12 edges of two indices each, over 8 shared corners.
    EXPECT_EQ(box->indexCount(), 24u);
    EXPECT_EQ(box->points().size(), 8u);
    EXPECT_EQ(box->points()[3], Ogre::Vector3(0.5f, -0.5f, 0.5f));
    EXPECT_EQ(box->points()[4], Ogre::Vector3(-0.5f, 0.5f, -0.5f));
    box->sceneNode()->setScale(2, 4, 6);
    // No frame is rendered here, so the node's derived transform is refreshed by hand before the
    // world box is taken from it.
    box->sceneNode()->_update(true, false);
    const Ogre::AxisAlignedBox world = box->entity()->getWorldBoundingBox(true);
    // The engine pads mesh bounds by a small fraction of their size.
    EXPECT_NEAR(world.getSize().x, 2.0f, 2.0f * 0.03f);
    EXPECT_NEAR(world.getSize().y, 4.0f, 4.0f * 0.03f);
    EXPECT_NEAR(world.getSize().z, 6.0f, 6.0f * 0.03f);
}

TEST_F(LineObjectTest, VisibilityReparentAndDestructionKeepTheSceneTidy)
{
    // The lambda limits the line's life: its destructor runs on return, before the checks below.
    // The name is returned by value, so it outlives the mesh it came from.
    const Ogre::String meshName = [&] {
        LineObject line({Ogre::Vector3(0, 0, 0), Ogre::Vector3(1, 0, 0)});
        Ogre::SceneNode* parent = scene->getRootSceneNode()->createChildSceneNode();
        line.reparent(parent);
        EXPECT_EQ(line.sceneNode()->getParentSceneNode(), parent);
        line.setVisible(false);
        EXPECT_FALSE(line.isVisible());
        EXPECT_FALSE(line.entity()->isVisible());
        return line.entity()->getMesh()->getName();
    }();
    EXPECT_FALSE(Ogre::MeshManager::getSingleton().resourceExists(meshName));
    EXPECT_FALSE(scene->hasMovableObject("LineObject_0", "Entity"));
    // Counting the entities catches one left behind under any name, which the lookup above would
    // miss.
    EXPECT_EQ(scene->getMovableObjects("Entity").size(), 0u);
}

TEST(LineObjectGridTest, TwentyMetreGridEveryMetre)
{
    std::vector<Ogre::Vector3> points{Ogre::Vector3(9, 9, 9)};
    // 21 lines have 20 gaps, so the spacing is 20 / 20 = 1, and a centre of 8 puts the edges at 8
    // - 10 = -2 and 8 + 10 = 18. Two directions of 21 lines with two end points each give 84
    // points, appended after the one already in the vector.
    LineObject::appendGridLines(Ogre::Vector2(20, 20), 21, 21, 0, points, Ogre::Vector3(8, 8, -0.01f));
    ASSERT_EQ(points.size(), 1u + 84u);
    EXPECT_EQ(points[0], Ogre::Vector3(9, 9, 9));
    // The first 21 lines run along x at y = -2, -1, ..., 18.
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(points[1 + 2 * i], Ogre::Vector3(-2, -2.0f + i, -0.01f));
        EXPECT_EQ(points[2 + 2 * i], Ogre::Vector3(18, -2.0f + i, -0.01f));
    }
    // The second direction starts at 1 + 2 * 21 = 43 and runs along y, from x = -2 up to x = 18 at
    // point 84.
    EXPECT_EQ(points[43], Ogre::Vector3(-2, -2, -0.01f));
    EXPECT_EQ(points[44], Ogre::Vector3(-2, 18, -0.01f));
    EXPECT_EQ(points[84], Ogre::Vector3(18, 18, -0.01f));
}

TEST(LineObjectGridTest, PlanesAndTooFewLines)
{
    std::vector<Ogre::Vector3> xz, yz, none;
    // Plane 1 lays the grid in x and z: two lines along x, from -1 to 1, at z = -2 and z = 2. A
    // count of 0 leaves the other direction out.
    LineObject::appendGridLines(Ogre::Vector2(2, 4), 2, 0, 1, xz, Ogre::Vector3::ZERO);
    ASSERT_EQ(xz.size(), 4u);
    EXPECT_EQ(xz[0], Ogre::Vector3(-1, 0, -2));
    EXPECT_EQ(xz[3], Ogre::Vector3(1, 0, 2));
    // Plane 2 uses y and z. Here the first count is 0, so the lines run along z, and the first of
    // them sits at y = -1 and ends at z = 2.
    LineObject::appendGridLines(Ogre::Vector2(2, 4), 0, 2, 2, yz, Ogre::Vector3::ZERO);
    ASSERT_EQ(yz.size(), 4u);
    EXPECT_EQ(yz[1], Ogre::Vector3(0, -1, 2));
    // One line cannot be spaced edge to edge: no lines, and no NaN points.
    LineObject::appendGridLines(Ogre::Vector2(2, 4), 1, 1, 0, none, Ogre::Vector3::ZERO);
    EXPECT_TRUE(none.empty());
}
