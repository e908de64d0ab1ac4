/*
 * Checks the 3D objects of room areas, pillars and ceilings: when they get a mesh, where they
 * stand, which surface and material a picked part belongs to, and what they give back at the end.
 * Entities are changed through the document, and the objects are then looked up with objectOf. An
 * area uses a single mesh for its floor and both ceilings and refills it on change, so mesh counts
 * are compared before and after. Objects that were never built, or never had a mesh, must end
 * without trouble as well.
 */
#include "scene3d/BuildingScene.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/contents/HomeCeiling.h"
#include "document/contents/HomePillar.h"
#include "document/walls/HomeWall.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/SubtreeBounds.h"
#include "scene3d/building/Area3dObject.h"
#include "scene3d/building/HomeCeiling3dObject.h"
#include "scene3d/building/HouseBox.h"
#include "scene3d/building/Pillar3dObject.h"

#include <OgreEntity.h>
#include <OgreHardwareBuffer.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>

namespace {

using RoomObjectsTest = BuildingSceneFixture;

// Gives the point its position before the area receives it. A test that adds corners to an area
// already in the document calls notifyChanged afterwards.
HomeAreaPoint* corner(HomeArea* area, Vector2 at)
{
    auto* p = new HomeAreaPoint;
    p->setPositionSilently(at);
    area->addPoint(p);
    return p;
}

// The world box of the unit cube as its nodes place it (the mesh's own bounds are padded).
void expectBox(HouseBox* houseBox, Ogre::Vector3 min, Ogre::Vector3 max)
{
    // Two opposite corners are enough while the box stays aligned with the axes; merging also
    // sorts minimum and maximum if a scale mirrors it.
    const Ogre::Affine3& world = houseBox->boxNode()->_getFullTransform();
    Ogre::AxisAlignedBox box;
    box.merge(world * Ogre::Vector3::ZERO);
    box.merge(world * Ogre::Vector3::UNIT_SCALE);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(box.getMinimum()[i], min[i], 1e-4f) << i;
        EXPECT_NEAR(box.getMaximum()[i], max[i], 1e-4f) << i;
    }
}

TEST_F(RoomObjectsTest, AnAreaIsBuiltOnceItHasThreeCornersAndKeepsItsMeshAfterwards)
{
    auto* area = new HomeArea;
    corner(area, {1, 1});
    corner(area, {4, 1});
    document->addEntity(area);
    auto* object = objectOf<Area3dObject>(area);
    ASSERT_NE(object, nullptr);
    // The object exists from the moment the area is added; only its mesh waits for a third corner.
    EXPECT_FALSE(object->mesh()) << "two corners make nothing";

    HomeAreaPoint* third = corner(area, {4, 5});
    HomeAreaPoint* fourth = corner(area, {1, 5});
    area->notifyChanged();
    ASSERT_TRUE(object->mesh());
    // The node carries the first corner's position, since the mesh is stored relative to it.
    EXPECT_EQ(object->sceneNode()->getPosition(), Ogre::Vector3(1, 1, 0));
    // The ceiling seen from the room lies 0.1 below the upper one.
    EXPECT_EQ(object->ceilingNode()->getPosition().z, 2.9f);
    EXPECT_EQ(object->upperCeilingNode()->getPosition().z, 3.0f);
    // The negative z scale mirrors the floor's mesh, so the same upward triangles serve as a
    // ceiling facing down.
    EXPECT_EQ(object->ceilingNode()->getScale(), Ogre::Vector3(1, 1, -1));
    EXPECT_EQ(object->mesh()->getSubMesh(0)->indexData->indexCount, 6u);
    // Surface 0 is the floor and 1 is either ceiling; a node that is none of them, such as the
    // object's own, gives -1.
    EXPECT_EQ(object->surfaceOfNode(object->floorNode()), 0);
    EXPECT_EQ(object->surfaceOfNode(object->ceilingNode()), 1);
    EXPECT_EQ(object->surfaceOfNode(object->upperCeilingNode()), 1);
    EXPECT_EQ(object->surfaceOfNode(object->sceneNode()), -1);
    // Floor and ceiling carry different bits, so a probe can ask for one without hitting the
    // other.
    EXPECT_EQ(probeMask(object->floorNode()), 0x10u);
    EXPECT_EQ(probeMask(object->ceilingNode()), 0x20u);
    EXPECT_EQ(object->materials(), (std::vector<RenderMaterial*>{area->getGroundMaterial(), area->getSkyMaterial()}));
    EXPECT_EQ(object->materialOfPart(object->ceilingEntity()->getSubEntity(0)), area->getSkyMaterial());
    // The two ceilings show the same engine material, so one edit reaches both.
    EXPECT_EQ(object->upperCeilingEntity()->getSubEntity(0)->getMaterial(),
              object->ceilingEntity()->getSubEntity(0)->getMaterial());

    // The count alone would miss a mesh being replaced by a new one, so the name is remembered
    // too.
    const std::string name = object->mesh()->getName();
    const size_t meshes = meshCount();
    for (int i = 0; i < 100; ++i) {
        // The third corner wanders from x = 4 to 4.99 in steps of 0.01, each a real change of
        // shape.
        third->setPositionSilently(Vector2(4 + 0.01f * i, 5));
        area->notifyChanged();
    }
    EXPECT_EQ(meshCount(), meshes);
    EXPECT_EQ(object->mesh()->getName(), name);

    // Down to a triangle, then to two corners: the last floor stays.
    third->setAlive(false);
    // Removing the corner updates the mesh by itself: three corners are left, which make one
    // triangle.
    EXPECT_EQ(object->mesh()->getSubMesh(0)->indexData->indexCount, 3u);
    fourth->setAlive(false);
    area->notifyChanged();
    EXPECT_EQ(object->mesh()->getSubMesh(0)->indexData->indexCount, 3u);
}

// An area that never had three corners holds no mesh or box, and entities added while only
// the plan is shown have no object yet: all must end without giving back what they do not
// have, and those that waited get no object when the view shows again.
TEST_F(RoomObjectsTest, ObjectsNeverBuiltEndCleanly)
{
    auto* shownArea = new HomeArea;
    corner(shownArea, {0, 0});
    document->addEntity(shownArea);
    // A weak reference lets the test see the object end without touching freed memory.
    const WeakRef<ObjectBase3d> shownObject(objectOf<ObjectBase3d>(shownArea));
    ASSERT_TRUE(shownObject);
    // Hides the 3D view and shows the plan, so entities added from here on get no object yet.
    viewModeChanged.emit(false, true);
    auto* area = new HomeArea;
    for (Vector2 p : {Vector2(0, 0), Vector2(3, 0), Vector2(3, 3)})
        corner(area, p);
    std::vector<HomeEntityBase*> entities = {shownArea, area, new HomePillar, new HomeCeiling, new HomeWall};
    for (HomeEntityBase* e : entities) {
        // shownArea is in the list to be destroyed with the others, but it is already in the
        // document.
        if (e != shownArea)
            document->addEntity(e);
    }
    EXPECT_EQ(scene3d->objects().size(), 1u);
    const size_t meshes = meshCount();
    for (HomeEntityBase* e : entities)
        e->destroy();
    // The object ends with its entity even though the 3D view is hidden at that moment.
    EXPECT_FALSE(shownObject);
    EXPECT_EQ(meshCount(), meshes);
    viewModeChanged.emit(true, false);
    EXPECT_TRUE(scene3d->objects().empty());
}

TEST_F(RoomObjectsTest, AnAreaGivesItsMeshBackWhenItEnds)
{
    auto* area = new HomeArea;
    const size_t meshes = meshCount();
    for (Vector2 p : {Vector2(0, 0), Vector2(3, 0), Vector2(3, 3)})
        corner(area, p);
    document->addEntity(area);
    // One mesh for three surfaces: the floor and both ceilings.
    EXPECT_EQ(meshCount(), meshes + 1);
    area->destroy();
    EXPECT_EQ(meshCount(), meshes);
}

TEST_F(RoomObjectsTest, PillarAndCeilingBoxesStandWhereTheirEntitiesSay)
{
    auto* pillar = new HomePillar;
    pillar->setSize(Vector2(0.4f, 0.6f));
    pillar->setPosition(Vector2(2, 3));
    document->addEntity(pillar);
    auto* pillarObject = objectOf<Pillar3dObject>(pillar);
    ASSERT_NE(pillarObject, nullptr);
    scene->getRootSceneNode()->_update(true, false);
    // The position is the pillar's centre: 2 ± 0.2 along x and 3 ± 0.3 along y, standing on the
    // ground and 3.0 high.
    expectBox(pillarObject->box(), {1.8f, 2.7f, 0}, {2.2f, 3.3f, 3.0f});

    auto* ceiling = new HomeCeiling;
    // Written through the field definition because setSize takes only two dimensions. The
    // thickness of 0.1 set here must survive the setSize call below.
    HomeCeiling::staticClassDefinition().findField("size")->value<Ogre::Vector3>(ceiling) = Ogre::Vector3(1, 1, 0.1f);
    document->addEntity(ceiling);
    ceiling->setSize(Vector2(4, 3));
    ceiling->setPosition3d(Ogre::Vector3(5, 5, 2.8f));
    auto* ceilingObject = objectOf<HomeCeiling3dObject>(ceiling);
    ASSERT_NE(ceilingObject, nullptr);
    scene->getRootSceneNode()->_update(true, false);
    // Centred in plan, 5 ± 2 and 5 ± 1.5, but the height is the underside: from 2.8 up to 2.9.
    expectBox(ceilingObject->box(), {3, 3.5f, 2.8f}, {7, 6.5f, 2.9f});

    Ogre::AxisAlignedBox bounds;
    EXPECT_TRUE(ceilingObject->containsNode(ceilingObject->box()->boxNode(), bounds));
    // Only the node that carries the box counts as part of the ceiling, not the object's own node
    // above it.
    EXPECT_FALSE(ceilingObject->containsNode(ceilingObject->sceneNode(), bounds));
    EXPECT_TRUE(pillarObject->containsNode(pillarObject->box()->boxNode(), bounds));
    EXPECT_EQ(probeMask(pillarObject->sceneNode()), 0x100u);
    EXPECT_EQ(probeMask(ceilingObject->sceneNode()), 0x200u);
    EXPECT_EQ(pillarObject->materialOfPart(pillarObject->box()->entity()->getSubEntity(0)), pillar->getMaterial());
}

} // namespace
