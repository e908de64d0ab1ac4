/*
 * Checks the two basic shapes of the building view, a unit cube and a flat quad, by reading their
 * meshes back from the hardware buffers and by asking their scene nodes for transforms and bounds.
 * Objects of the same shape draw one shared mesh, and size, position and orientation come from the
 * nodes. That sharing shapes several tests: switching one object off must not touch its twins, and
 * making or destroying objects must not change the engine's resource counts. The objects are
 * released through destroy().
 */
#include "render/HeadlessEngineFixture.h"
#include "scene3d/SceneObjects.h"

#include "document/contents/HomePillar.h"
#include "scene3d/building/HouseBox.h"
#include "scene3d/building/HousePlane.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreHardwareBuffer.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>

#include <utility>

namespace {

// Copies the vertices out of the buffer bound at source 0. It relies on shared vertex data laid
// out exactly as MeshVertex; another layout would be read as garbage.
std::vector<MeshVertex> verticesOf(const Ogre::MeshPtr& mesh)
{
    auto buffer = mesh->sharedVertexData->vertexBufferBinding->getBuffer(0);
    std::vector<MeshVertex> v(mesh->sharedVertexData->vertexCount);
    buffer->readData(0, v.size() * sizeof(MeshVertex), v.data());
    return v;
}

// Relies on 16-bit indices, two bytes each, in the first submesh.
std::vector<std::uint16_t> indicesOf(const Ogre::MeshPtr& mesh)
{
    Ogre::IndexData* data = mesh->getSubMesh(0)->indexData;
    std::vector<std::uint16_t> i(data->indexCount);
    data->indexBuffer->readData(0, i.size() * 2, i.data());
    return i;
}

Ogre::Vector3 vec(const float* f)
{
    return Ogre::Vector3(f[0], f[1], f[2]);
}

using HouseBoxPlaneTest = HeadlessEngineFixture;

TEST_F(HouseBoxPlaneTest, TheBoxIsAUnitCubeWithOutwardFacesAndTangentsAlongU)
{
    auto* box = new HouseBox(nullptr, nullptr, 0);
    const std::vector<MeshVertex> v = verticesOf(box->mesh());
    const std::vector<std::uint16_t> idx = indicesOf(box->mesh());
    // Six faces with four corners each: a cube corner is stored three times because each of its
    // faces needs its own normal. Two triangles per face make the 36 indices.
    ASSERT_EQ(v.size(), 24u);
    ASSERT_EQ(idx.size(), 36u);
    // Face f owns vertices 4f to 4f + 3 and indices 6f to 6f + 5; the index values count from the
    // start of the whole vertex array.
    for (size_t f = 0; f < 6; ++f) {
        // For an axis-aligned normal the component sum is 1 or -1. The cube spans 0 to 1, so
        // corners of a face looking along a positive axis give a dot product of 1, and those of
        // the opposite face give 0.
        const Ogre::Vector3 n = vec(v[4 * f].normal);
        const Ogre::Vector3 p0 = vec(v[idx[6 * f]].position), p1 = vec(v[idx[6 * f + 1]].position),
                            p2 = vec(v[idx[6 * f + 2]].position);
        // Counter-clockwise seen from the side the normal points to.
        EXPECT_GT((p1 - p0).crossProduct(p2 - p0).dotProduct(n), 0.0f) << "face " << f;
        // Every corner lies on the face's side of the cube.
        for (size_t k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(vec(v[4 * f + k].position).dotProduct(n), n.x + n.y + n.z > 0 ? 1.0f : 0.0f);
        const Ogre::Vector3 t = vec(v[4 * f].tangent);
        EXPECT_NEAR(t.length(), 1.0f, 1e-5f);
        EXPECT_NEAR(t.dotProduct(n), 0.0f, 1e-5f);
        // u grows along the tangent.
        const MeshVertex& a = v[4 * f];
        const MeshVertex& b = v[4 * f + 2];
        // The product is negative only if position and u change in opposite directions; two
        // corners level along the tangent give zero and pass.
        EXPECT_GE((vec(b.position) - vec(a.position)).dotProduct(t) * (b.uv[0] - a.uv[0]), 0.0f);
    }
    EXPECT_TRUE(box->mesh()->getBounds().contains(Ogre::Vector3(1, 1, 1)));
    box->destroy();
}

TEST_F(HouseBoxPlaneTest, UvModeOneMapsXAndZ)
{
    auto* box = new HouseBox(nullptr, "power_box", 1);
    for (const MeshVertex& v : verticesOf(box->mesh())) {
        // Positions serve directly as texture coordinates, so on the two faces across x the value
        // of u is constant.
        EXPECT_EQ(v.uv[0], v.position[0]);
        EXPECT_EQ(v.uv[1], v.position[2]);
    }
    box->destroy();
}

TEST_F(HouseBoxPlaneTest, AnUnknownMaterialNameClonesTheDefaultBoxMaterial)
{
    // The default must exist before the box asks for it. Its unusual colour is what later proves
    // that the box's material was copied from it.
    Ogre::MaterialPtr fallback = Ogre::MaterialManager::getSingleton().create("box_default_material", "General");
    fallback->setDiffuse(0.25f, 0.5f, 0.75f, 1.0f);
    auto* box = new HouseBox(nullptr, "no such material", 0);
    // A separate copy lets one box change its material without recolouring others that fell back
    // to the same default.
    EXPECT_NE(box->material(), fallback);
    EXPECT_EQ(box->material()->getTechnique(0)->getPass(0)->getDiffuse(), Ogre::ColourValue(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(box->entity()->getSubEntity(0)->getMaterial(), box->material());
    box->destroy();
}

TEST_F(HouseBoxPlaneTest, BoundsSwitchedOffLeaveTheBoxOutOfItsNodesBounds)
{
    auto* box = new HouseBox(nullptr, nullptr, 0);
    box->setScale(Ogre::Vector3(2, 3, 4));
    box->setPosition(Ogre::Vector3(1, 1, 1));
    // Refreshes the derived transforms and world bounds, which a rendered frame would otherwise
    // do.
    scene->getRootSceneNode()->_update(true, false);
    // Position 1 plus scale 4 puts the top at z = 5; the tolerance leaves room for padded mesh
    // bounds.
    EXPECT_NEAR(box->sceneNode()->_getWorldAABB().getMaximum().z, 5.0f, 0.1f);
    box->setBoundsEnabled(false);
    scene->getRootSceneNode()->_update(true, false);
    EXPECT_TRUE(box->sceneNode()->_getWorldAABB().isNull());
    box->setBoundsEnabled(true);
    scene->getRootSceneNode()->_update(true, false);
    EXPECT_NEAR(box->sceneNode()->_getWorldAABB().getMaximum().z, 5.0f, 0.1f);
    box->destroy();
}

// The quad's four corners in the container's coordinates.
std::vector<Ogre::Vector3> cornersOf(HousePlane* plane, Ogre::SceneManager* scene)
{
    scene->getRootSceneNode()->_update(true, false);
    const Ogre::Matrix4& world = plane->planeNode()->_getFullTransform();
    std::vector<Ogre::Vector3> out;
    for (const MeshVertex& v : verticesOf(plane->mesh()))
        out.push_back(world * vec(v.position));
    return out;
}

// Built from the transformed corners rather than the entity's bounds, so that tests can compare it
// closely with exact values.
Ogre::AxisAlignedBox boundsOf(HousePlane* plane, Ogre::SceneManager* scene)
{
    Ogre::AxisAlignedBox box;
    for (const Ogre::Vector3& corner : cornersOf(plane, scene))
        box.merge(corner);
    return box;
}

TEST_F(HouseBoxPlaneTest, EveryKindPutsTheQuadWhereItsTableSays)
{
    // The expected box is flat along one axis, and front is the direction from which the quad is
    // seen.
    struct Case {
        int kind;
        Ogre::Vector3 min, max, front;
    };
    const float w = 4, h = 3;
    // The kinds come in pairs that fill the same rectangle and face opposite ways: 0 and 1 across
    // y, 2 and 3 across z, 4 and 5 across x.
    const Case cases[] = {
        {0, {0, 0, 0}, {w, 0, h}, {0, 1, 0}},  {1, {0, 0, 0}, {w, 0, h}, {0, -1, 0}},
        {2, {0, 0, 0}, {w, h, 0}, {0, 0, 1}},  {3, {0, 0, 0}, {w, h, 0}, {0, 0, -1}},
        {4, {0, 0, 0}, {0, w, h}, {1, 0, 0}},  {5, {0, 0, 0}, {0, w, h}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        auto* plane = new HousePlane(w, h, "white_wall_deferr", 1.0f, nullptr);
        plane->setKind(c.kind);
        const std::vector<Ogre::Vector3> p = cornersOf(plane, scene);
        const Ogre::AxisAlignedBox box = boundsOf(plane, scene);
        EXPECT_TRUE(box.getMinimum().positionEquals(c.min, 1e-4f)) << "kind " << c.kind << " " << box.getMinimum();
        EXPECT_TRUE(box.getMaximum().positionEquals(c.max, 1e-4f)) << "kind " << c.kind << " " << box.getMaximum();
        // Triangle 0, 2, 1 is counter-clockwise seen from the front.
        const Ogre::Vector3 facing = (p[2] - p[0]).crossProduct(p[1] - p[0]);
        // The bounds cannot tell the two kinds of a pair apart; only the sign of this product
        // does.
        EXPECT_GT(facing.dotProduct(c.front), 0.0f) << "kind " << c.kind;
        plane->destroy();
    }
}

TEST_F(HouseBoxPlaneTest, ResizingKeepsTheKindAndAnUnknownKindChangesNothing)
{
    auto* plane = new HousePlane(1, 1, "white_wall_deferr", 1.0f, nullptr);
    plane->setKind(4);
    plane->setSize(2, 5);
    // Kind 4 lays the width along y and the height along z, so the size (2, 5) reaches to (0, 2,
    // 5).
    const Ogre::AxisAlignedBox resized(Ogre::Vector3(0, 0, 0), Ogre::Vector3(0, 2, 5));
    const auto keepsResizedBounds = [&] {
        const Ogre::AxisAlignedBox bounds = boundsOf(plane, scene);
        return bounds.getMinimum().positionEquals(resized.getMinimum(), 1e-4f)
            && bounds.getMaximum().positionEquals(resized.getMaximum(), 1e-4f);
    };
    EXPECT_TRUE(keepsResizedBounds());
    // The nearest values on either side of the valid range 0 to 5.
    for (int bad : {6, -1}) {
        plane->setKind(bad);
        EXPECT_EQ(plane->kind(), 4);
        EXPECT_TRUE(keepsResizedBounds()) << "kind " << bad << " " << boundsOf(plane, scene);
    }
    // Start and end coincide: the width becomes 0, the height of 5 stays, and the position is
    // still taken from the start.
    plane->placeAlong(1, 2, 1, 2);
    EXPECT_EQ(plane->size(), Ogre::Vector2(0, 5));
    EXPECT_EQ(plane->position(), Ogre::Vector3(1, 2, 0));
    plane->placeAlong(0, 0, 3, 4);
    // From (0, 0) to (3, 4) the length is the square root of 9 + 16, which is 5.
    EXPECT_FLOAT_EQ(plane->size().x, 5.0f);
    plane->destroy();
}

size_t resourceCount(Ogre::ResourceManager& manager)
{
    size_t n = 0;
    for (auto it = manager.getResourceIterator(); it.hasMoreElements(); it.moveNext())
        ++n;
    return n;
}

// The engine takes a resource out of its registry by a search through every resource of the
// resource's group: planes and boxes, made by the ten thousand in a large home, must not
// enter it, or taking the home down takes quadratic time.
TEST_F(HouseBoxPlaneTest, PlanesAndBoxesLeaveTheEnginesRegistriesAsTheyFoundThem)
{
    const auto counts = [] {
        return std::pair(resourceCount(Ogre::MeshManager::getSingleton()),
                         resourceCount(Ogre::MaterialManager::getSingleton()));
    };
    // Covers three shapes: the quad and the cube in each of its two texture modes.
    const auto make = [] {
        return std::vector<SceneContainerNode*>{new HousePlane(2, 3, "white_wall_deferr", 1.0f, nullptr),
                                                new HouseBox(nullptr, nullptr, 0), new HouseBox(nullptr, "power_box", 1)};
    };
    // The first of each shape makes the mesh that all of that shape show.
    for (SceneContainerNode* first : make())
        first->destroy();
    // Taken after the first round, so the shared meshes already belong to the baseline.
    const auto before = counts();
    std::vector<SceneContainerNode*> made;
    // Nine objects live at the same time, so even one registration per object would show in the
    // counts.
    for (int i = 0; i < 3; ++i) {
        for (SceneContainerNode* object : make())
            made.push_back(object);
    }
    EXPECT_EQ(counts(), before);
    for (SceneContainerNode* object : made)
        object->destroy();
    // Counted again after the end, because a shared mesh must not disappear with the objects that
    // used it.
    EXPECT_EQ(counts(), before);
}

// Planes show one mesh: switching one off must leave the others drawn, and one switched
// back on under an owner hidden meanwhile stays hidden with the rest of that owner.
TEST_F(HouseBoxPlaneTest, APlaneSwitchedOffLeavesItsTwinsAndComesBackAsItsOwnerShows)
{
    auto* pillar = new HomePillar;
    auto* owner = new CountingObject(pillar);
    auto* off = new HousePlane(2, 3, "white_wall_deferr", 1.0f, owner);
    auto* twin = new HousePlane(2, 3, "white_wall_deferr", 1.0f, owner);
    // Were the bounds switched off on the shared mesh instead of the single plane, the twin would
    // lose its bounds too.
    off->setBoundsEnabled(false);
    scene->getRootSceneNode()->_update(true, false);
    EXPECT_TRUE(off->sceneNode()->_getWorldAABB().isNull());
    EXPECT_FALSE(twin->sceneNode()->_getWorldAABB().isNull());

    // The owner is hidden while the plane is already off, so the plane has to ask for the owner's
    // state when it comes back on.
    pillar->setAlive(false);
    off->setBoundsEnabled(true);
    scene->getRootSceneNode()->_update(true, false);
    // Bounds and visibility are separate: the box returns with its height of 3 while the entity
    // stays undrawn.
    EXPECT_NEAR(off->sceneNode()->_getWorldAABB().getMaximum().z, 3.0f, 0.1f);
    EXPECT_FALSE(off->entity()->getVisible());
    pillar->setAlive(true);
    EXPECT_TRUE(off->entity()->getVisible());
    off->destroy();
    twin->destroy();
    pillar->destroy();
}

} // namespace
