/*
 * Checks how a wall's 3D object is laid out from quads and laid out again when the wall or its
 * openings change. Without openings a wall shows two full faces; with them it is split along its
 * length into quad sets that alternate between solid stretches and holes, while the doors and
 * windows hang below the wall's node as child objects. The tests follow deletion with undo,
 * hiding, detaching, moving, late display and clearing, and compare set counts, positions and
 * signals. Set numbers therefore matter: with separate openings inside the wall, the odd ones are
 * holes.
 */
#include "scene3d/BuildingScene.h"

#include "foundation/CreateEntityCommand.h"
#include "foundation/DeferredCallQueue.h"
#include "scene3d/building/BorderFrame.h"
#include "scene3d/building/Door3dObject.h"
#include "scene3d/building/Window3dObject.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

namespace {

using Wall3dObjectTest = BuildingSceneFixture;

Ogre::String materialName(HousePlane* plane)
{
    return plane->entity()->getSubEntity(0)->getMaterial()->getName();
}

TEST_F(Wall3dObjectTest, AWallWithoutOpeningsShowsFiveQuadsInHighlightOrder)
{
    // Length 4, running along +y, so the wall's direction differs from the x axis its quads are
    // laid along.
    HomeWall* wall = addWall({1, 2}, {1, 6});
    auto* object = objectOf<Wall3dObject>(wall);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->isInitialised());
    EXPECT_TRUE(object->quadSets().empty());
    const std::vector<Ogre::Entity*> expected = {object->startCap()->entity(), object->top()->entity(),
                                                 object->endCap()->entity(), object->fullFace0()->entity(),
                                                 object->fullFace1()->entity()};
    // The order is part of the check, since vectors compare element by element.
    EXPECT_EQ(object->highlightEntities(), expected);
    EXPECT_EQ(object->faceOfNode(object->fullFace0()->planeNode()), 0);
    // Without openings the top answers as face 1; in a wall with openings it answers -1, as the
    // next test shows.
    EXPECT_EQ(object->faceOfNode(object->top()->planeNode()), 1);
    // The node stands at position1, turned by the wall's direction.
    EXPECT_EQ(object->sceneNode()->getPosition(), Ogre::Vector3(1, 2, 0));
    const Ogre::Vector3 along = object->sceneNode()->getOrientation() * Ogre::Vector3::UNIT_X;
    EXPECT_NEAR(along.y, 1, 1e-5f);
    EXPECT_NEAR(object->fullFace0()->size().x, 4, 1e-5f);
    // The top keeps its own engine material; the faces are bound to the wall's materials.
    EXPECT_EQ(object->materialOfPart(object->top()->entity()->getSubEntity(0)), nullptr);
    EXPECT_EQ(object->materialOfPart(object->fullFace1()->entity()->getSubEntity(0)), wall->getFace1Material());
    EXPECT_EQ(object->materialOfPart(object->startCap()->entity()->getSubEntity(0)), wall->getEdge0Material());
}

TEST_F(Wall3dObjectTest, OpeningsCutSortedHolesAndPickingFollowsTheQuads)
{
    HomeWall* wall = addWall({0, 0}, {8, 0});
    // Added first but standing further along the wall, so the order of adding and the order of
    // position differ.
    auto* later = addOpening<HomeWindow>(wall, 5.0f, 1.2f, 1.2f, 0.9f);
    auto* door = addOpening<HomeDoor>(wall, 1.0f, 0.8f, 2.0f, 0.0f);
    auto* object = objectOf<Wall3dObject>(wall);
    // Two holes and three stretches of solid wall: before the door, between the openings and after
    // the window.
    ASSERT_EQ(object->quadSets().size(), 5u);
    ASSERT_EQ(object->children().size(), 2u);
    EXPECT_EQ(object->fullFace0(), nullptr);
    EXPECT_NEAR(object->quadSets()[1].planes[Face0]->position().x, 1.0f, 1e-5f) << "the door comes first";
    EXPECT_NEAR(object->quadSets()[3].planes[Face0]->position().x, 5.0f, 1e-5f);
    // Sorted by position, unlike children(), which keeps the order of adding.
    EXPECT_EQ(object->collectOpenings(), (std::vector<WallAttachment*>{door, later}));

    const WallQuadSet& hole = object->quadSets()[1];
    Ogre::AxisAlignedBox box;
    EXPECT_EQ(object->pick(hole.planes[Face1]->planeNode(), box), object);
    EXPECT_FALSE(box.isNull());
    EXPECT_EQ(object->pick(hole.planes[StartJamb]->planeNode(), box), nullptr) << "a reveal picks nothing";
    EXPECT_EQ(object->faceOfNode(object->top()->planeNode()), -1);
    // The strips of wall below an opening still belong to the face they lie in.
    EXPECT_EQ(object->faceOfNode(hole.planes[SillFace1]->planeNode()), 1);
    EXPECT_EQ(object->faceOfNode(hole.planes[SillFace0]->planeNode()), 0);
    // The lookup is expected to fail, so the window's object is taken from the wall's children
    // instead.
    auto* window = objectOf<Window3dObject>(later);
    ASSERT_EQ(window, nullptr) << "openings are the wall's children, not the service's";
    Wall3dAttachement* windowObject = object->children()[0];
    auto* bars = static_cast<Window3dObject*>(windowObject)->outerFrame()->sceneNode();
    // A hit on the window's bars answers with the window's own object, not with the wall.
    EXPECT_EQ(object->pick(bars, box), windowObject);
    // Position 0 makes this a prefix test, so the material's name may carry a suffix.
    EXPECT_EQ(Ogre::String(materialName(hole.planes[Lintel])).find("white_wall_deferr"), 0u);
}

TEST_F(Wall3dObjectTest, ADeletedOpeningClosesItsHoleAndUndoReopensIt)
{
    HomeWall* wall = addWall({0, 0}, {5, 0});
    auto* window = addOpening<HomeWindow>(wall, 1.0f, 1.2f, 1.2f, 0.9f);
    auto* object = objectOf<Wall3dObject>(wall);
    Wall3dAttachement* child = object->children().front();
    // The deletion is put on the undo list so that the steps below can take it back and repeat it.
    commands.push(new CreateEntityCommand(window, true));
    window->setAlive(false);
    EXPECT_TRUE(object->quadSets().empty());
    EXPECT_NE(object->fullFace0(), nullptr);
    // The object is only taken out of the scene, not ended, because undo may need it again.
    EXPECT_EQ(child->sceneNode()->getParentSceneNode(), nullptr) << "unhooked from the wall";
    commands.undo();
    EXPECT_EQ(object->quadSets().size(), 3u);
    // The same child object returns; no new one is made for the reopened hole.
    EXPECT_EQ(child->sceneNode()->getParentSceneNode(), object->sceneNode());
    commands.redo();
    EXPECT_TRUE(object->quadSets().empty());
}

// Hiding an opening in 3D changes the holes the wall shows; laying the wall out against the
// sets of the previous holes would run past their end.
TEST_F(Wall3dObjectTest, HidingAnOpeningIn3dRebuildsTheWall)
{
    HomeWall* wall = addWall({0, 0}, {5, 0});
    auto* window = addOpening<HomeWindow>(wall, 1.0f, 1.2f, 1.2f, 0.9f);
    addOpening<HomeWindow>(wall, 3.0f, 1.0f, 1.2f, 0.9f);
    auto* object = objectOf<Wall3dObject>(wall);
    window->setVisible(false, true);
    // One hole is left, with solid wall on either side of it.
    EXPECT_EQ(object->quadSets().size(), 3u);
    // Lays the wall out again while one opening is hidden, when openings and holes differ in
    // number.
    wall->setPosition2(Vector2(6, 0));
    // The remaining window ends at 3.0 + 1.0 = 4, which leaves 2 up to the new wall end at 6.
    EXPECT_NEAR(object->quadSets()[2].planes[Face0]->size().x, 2.0f, 1e-5f);
    window->setVisible(true, true);
    EXPECT_EQ(object->quadSets().size(), 5u);
}

TEST_F(Wall3dObjectTest, AnOpeningLeavingItsWallEndsItsObjectAndItsHole)
{
    HomeWall* wall = addWall({0, 0}, {5, 0});
    auto* door = addOpening<HomeDoor>(wall, 1.0f, 0.8f, 2.0f, 0.0f);
    auto* object = objectOf<Wall3dObject>(wall);
    // Tells whether the object has ended without keeping it alive or reading freed memory.
    WeakRef<Wall3dAttachement> child(object->children().front());
    door->detachFromWall();
    EXPECT_FALSE(child);
    EXPECT_TRUE(object->children().empty());
    EXPECT_TRUE(object->quadSets().empty());
    // Once detached, the door no longer belongs to the wall, so the test has to free it.
    delete door;
}

TEST_F(Wall3dObjectTest, MovingTheDoorReLaysTheWallFirstThenTheDoor)
{
    HomeWall* wall = addWall({0, 0}, {5, 0});
    auto* door = addOpening<HomeDoor>(wall, 1.0f, 0.8f, 2.0f, 0.0f);
    auto* object = objectOf<Wall3dObject>(wall);
    Wall3dAttachement* child = object->children().front();
    // -1 is no position used here, so a slot that never ran would fail the checks.
    float holeWhenWallLaid = -1, doorWhenWallLaid = -1;
    // After the wall's own slot on the same signal.
    child->placementChanged.connect(
        [&] {
            holeWhenWallLaid = object->quadSets()[1].planes[Face0]->position().x;
            doorWhenWallLaid = child->position().x;
        },
        0.6f);
    door->setPosition(2.5f);
    // At the moment the wall has been laid out the hole is already at 2.5 and the door still at
    // 1.0; the door catches up afterwards.
    EXPECT_NEAR(holeWhenWallLaid, 2.5f, 1e-5f);
    EXPECT_NEAR(doorWhenWallLaid, 1.0f, 1e-5f) << "the door had not moved yet";
    EXPECT_NEAR(child->position().x, 2.5f, 1e-5f);
}

TEST_F(Wall3dObjectTest, MovesOfWallsAndOpeningsMakeNoMeshes)
{
    HomeWall* wall = addWall({0, 0}, {6, 0});
    auto* door = addOpening<HomeDoor>(wall, 1.0f, 0.8f, 2.0f, 0.0f);
    auto* window = addOpening<HomeWindow>(wall, 3.0f, 1.2f, 1.2f, 0.9f);
    // Counted once the wall and its openings stand, so only what the moves create would show.
    const size_t meshes = meshCount();
    const size_t entities = scene->getMovableObjects("Entity").size();
    for (int i = 0; i < 100; ++i) {
        // The steps take turns, and the ranges keep the openings apart: the door ends at 2.285 at
        // most, before the window at 3.0, whose end stays below 4.2. The number of holes is thus
        // constant throughout.
        switch (i % 3) {
        case 0: wall->setPosition2(Vector2(6 + 0.01f * i, 0.02f * i)); break;
        case 1: door->setPosition(1.0f + 0.005f * i); break;
        default: window->setWidth(1.0f + 0.002f * i); break;
        }
    }
    EXPECT_EQ(meshCount(), meshes);
    EXPECT_EQ(scene->getMovableObjects("Entity").size(), entities);
}

} // namespace

namespace {

TEST_F(Wall3dObjectTest, AWallFirstShownWithItsOpeningsCutsTheirHoles)
{
    // With only the plan shown, the wall and both openings enter the document without 3D objects.
    viewModeChanged.emit(false, true);
    HomeWall* wall = addWall({0, 0}, {6, 0});
    addOpening<HomeWindow>(wall, 3.5f, 1.2f, 1.2f, 0.9f);
    addOpening<HomeDoor>(wall, 1.0f, 0.8f, 2.0f, 0.0f);
    EXPECT_EQ(objectOf<Wall3dObject>(wall), nullptr);
    viewModeChanged.emit(true, false);
    // Runs any queued calls now, so that the wall is finished before it is examined.
    DeferredCallQueue::run();
    auto* object = objectOf<Wall3dObject>(wall);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->isInitialised());
    EXPECT_EQ(object->children().size(), 2u);
    ASSERT_EQ(object->quadSets().size(), 5u);
    // The first stretch reaches from the wall's start to the door at 1.0.
    EXPECT_NEAR(object->quadSets()[0].planes[Face0]->size().x, 1.0f, 1e-5f);
    // Between the door's end at 1.0 + 0.8 and the window at 3.5 lie 1.7.
    EXPECT_NEAR(object->quadSets()[2].planes[Face1]->size().x, 1.7f, 1e-5f);
    // Two caps and the top, two faces for each of five sets, and two further quads for each of the
    // two holes: 17.
    EXPECT_EQ(object->highlightEntities().size(), 3u + 5 * 2 + 2 * 2);
}

// Clearing the design ends the walls' objects before their joints and openings: no wall is
// rebuilt for openings that are about to go with it.
TEST_F(Wall3dObjectTest, ClearingTheDesignRebuildsNoWall)
{
    HomeWall* a = addWall({0, 0}, {5, 0});
    HomeWall* b = addWall({5, 0}, {5, 4});
    // End 1 of the first wall is joined to end 0 of the second, at their common point (5, 0).
    HomeWall::linkWalls(a, 1, b, 0);
    addOpening<HomeDoor>(a, 1.0f, 0.8f, 2.0f, 0.0f);
    addOpening<HomeWindow>(b, 1.0f, 1.2f, 1.2f, 0.9f);
    int rebuilds = 0;
    // Connected after the walls are complete, so only changes caused by the clearing are counted.
    for (HomeWall* wall : {a, b})
        objectOf<Wall3dObject>(wall)->contentChanged.connect([&] { ++rebuilds; });
    document->clear();
    EXPECT_EQ(rebuilds, 0);
    EXPECT_TRUE(scene3d->objects().empty());
}

} // namespace
