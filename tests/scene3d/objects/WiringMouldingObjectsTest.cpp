/*
 * Builds the 3D objects of mouldings, power boxes, panels and power lines on a headless engine and
 * checks the resulting geometry against the walls that carry them. The fixture creates each object
 * from its entity through the registered creators and builds it; a test then edits the entity or
 * its wall, never the object, and reads the outcome from the scene. Boxes are measured in the
 * frame of the wall face, so the same expectations hold for either side of a wall. Counters of
 * sweeps and placings tell a rebuilt mesh from one that was merely moved.
 */
#include "render/HeadlessEngineFixture.h"

#include "../../../bench/CorniceLoop.h"

#include "document/WallTestSupport.h"
#include "document/mouldings/BezierCurveLine2d.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/wiring/HomeLinePoint.h"
#include "document/wiring/HomePowerBox.h"
#include "document/wiring/HomePowerLine.h"
#include "document/wiring/HomePowerPanel.h"
#include "foundation/geometry/Box3d.h"
#include "render/meshes/LineObject.h"
#include "render/meshes/PolylineObject.h"
#include "scene3d/objects/DecorateLine3dObject.h"
#include "scene3d/objects/LineBase3dObject.h"
#include "scene3d/objects/PowerBox3dObjects.h"
#include "scene3d/objects/Scene3dRegistration.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

namespace {

// The world box of the entity seen in a frame (orientation, origin).
Ogre::AxisAlignedBox boundsInFrame(Ogre::Entity* entity, const Ogre::Quaternion& orientation,
                                   const Ogre::Vector3& origin)
{
    // Node transforms are brought up to date first: no frame is rendered here, so the box could
    // otherwise come from before the last move.
    entity->getParentSceneNode()->_update(true, true);
    Ogre::AxisAlignedBox local;
    for (const Ogre::Vector3& corner : entity->getWorldBoundingBox(true).getAllCorners())
        local.merge(orientation.Inverse() * (corner - origin));
    // The corners are those of a box already aligned to the world axes, so the result is tight
    // only for frames made of quarter turns. The walls measured here run along x; a slanted one
    // would give a larger box than the mesh fills.
    return local;
}

void expectRange(const Ogre::AxisAlignedBox& box, int axis, float low, float high)
{
    EXPECT_NEAR(box.getMinimum()[axis], low, 1e-4f) << "axis " << axis;
    EXPECT_NEAR(box.getMaximum()[axis], high, 1e-4f) << "axis " << axis;
}

// 0.02 m out along the floor, then 0.1 m up.
BezierCurveLine2d* stepProfile()
{
    auto* curve = new BezierCurveLine2d;
    // Points are in centimetres: 2 along the first axis becomes the depth of 0.02 m, 10 along the
    // second the height of 0.1 m.
    curve->setPoints({new BezierCurvePoint2d(0, 0), new BezierCurvePoint2d(2, 0), new BezierCurvePoint2d(2, 10)});
    return curve;
}

// Owns what a test creates and ends it in a fixed order: entities, then the walls they hang on,
// then the engine whose scene holds their objects' nodes.
class WiringMouldingObjectsTest : public HeadlessEngineFixture
{
protected:
    void SetUp() override
    {
        // Read before the engine gets a program folder of its own.
        corniceProfile = appFilePathLocal8("/data/decorate_bezier_data.xml");
        HeadlessEngineFixture::SetUp();
        // ObjectBase3d::create depends on these creators, so they are registered before a test
        // asks for an object.
        registerScene3dObjects();
    }
    void TearDown() override
    {
        // An entity that a test has already ended leaves its reference empty and is skipped here,
        // so it is not destroyed twice.
        for (WeakRef<HomeEntityBase>& entity : entities) {
            if (entity)
                entity->destroy();
        }
        walls.reset();
        HeadlessEngineFixture::TearDown();
    }

    // Creates and builds the entity's object. A wrong type records a failure but does not stop the
    // test and gives null, so callers assert the result before using it.
    template <class Object> Object* objectOf(HomeEntityBase* entity)
    {
        // Recorded before the object is made, so that TearDown ends the entity even when the cast
        // below fails.
        entities.emplace_back(entity);
        auto* object = dynamic_cast<Object*>(ObjectBase3d::create(entity));
        EXPECT_NE(object, nullptr);
        if (object)
            object->initialise();
        return object;
    }

    HomeDecorateLine* moulding(HomeWall* wall, int face, const Ogre::Vector3& localPos, float length, int edge)
    {
        auto* line = new HomeDecorateLine(stepProfile());
        line->setAttachEntity(wall, face);
        line->setLength(length);
        // The profile's own height means no stretching: 0.1 m for the step profile.
        line->setHeight(line->getProfileHeight());
        // Edge 0 makes the moulding rise from localPos.y, edge 1 makes it hang down from there.
        line->setScalarField("relyEdge", edge, true);
        line->setLocalPos(localPos);
        return line;
    }

    std::string corniceProfile;
    std::unique_ptr<WallSet> walls = std::make_unique<WallSet>();
    std::vector<WeakRef<HomeEntityBase>> entities;
};

struct SpanCase {
    int face;
    int edge;
};

class MouldingSpan : public WiringMouldingObjectsTest, public ::testing::WithParamInterface<SpanCase> {};

// Whichever face and edge, the moulding covers face x from localPos.x for its length, stands
// out of the face by the profile's depth and covers its height up or down from localPos.y.
TEST_P(MouldingSpan, CoversItsRectangleOnTheFace)
{
    const SpanCase& c = GetParam();
    HomeWall* wall = walls->add({0, 0}, {4, 0}, 0.24f);
    // The upper edge is held at 2.0, which leaves room below it: the moulding then covers 1.9 to
    // 2.0.
    const float y = c.edge == 0 ? 0.0f : 2.0f;
    HomeDecorateLine* line = moulding(wall, c.face, {0.5f, y, 0}, 2.0f, c.edge);
    auto* object = objectOf<DecorateLine3dObject>(line);
    ASSERT_TRUE(object);
    // In this frame x runs along the face, y goes up and z points out of the wall.
    const FaceFrame frame = wall->box3d().faceFrame(c.face);
    Ogre::AxisAlignedBox box = boundsInFrame(object->meshEntity(), frame.orientation, frame.origin);
    expectRange(box, 0, 0.5f, 2.5f);
    expectRange(box, 1, c.edge == 0 ? 0.0f : 1.9f, c.edge == 0 ? 0.1f : 2.0f);
    expectRange(box, 2, 0.0f, 0.02f);

    // Twice the height stretches the profile upwards only.
    line->setScalarField("height", 0.2);
    box = boundsInFrame(object->meshEntity(), frame.orientation, frame.origin);
    // The held edge stays put: with edge 1 the top remains at 2.0 and the bottom drops from 1.9 to
    // 1.8, as 2.0 - 0.2.
    expectRange(box, 1, c.edge == 0 ? 0.0f : 1.8f, c.edge == 0 ? 0.2f : 2.0f);
    expectRange(box, 2, 0.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Faces, MouldingSpan, ::testing::Values(SpanCase{3, 0}, SpanCase{2, 0}, SpanCase{3, 1}, SpanCase{2, 1}));

// Following a moved carrier places the moulding again without sweeping its profile; what the
// mesh depends on sweeps it.
TEST_F(WiringMouldingObjectsTest, AMovedCarrierPlacesTheMouldingWithoutSweepingIt)
{
    HomeWall* wall = walls->add({0, 0}, {4, 0});
    HomeDecorateLine* line = moulding(wall, 3, {0, 0, 0}, 4.0f, 0);
    line->setScalarField("headAngle0", 45, true);
    auto* object = objectOf<DecorateLine3dObject>(line);
    ASSERT_TRUE(object);
    // Both counts are taken after the first build, so that only the changes below show up in them.
    const int sweeps = object->sweepCount();
    const int placings = object->placeCount();
    wall->setPosition1({0, 1});
    wall->setPosition2({4, 1});
    // Each end of the wall is moved by its own call, so the number of placings is left open and
    // only an increase is required.
    EXPECT_GT(object->placeCount(), placings);
    EXPECT_EQ(object->sweepCount(), sweeps);
    const FaceFrame frame = wall->box3d().faceFrame(3);
    // The moulding's local position is zero, so its node has to sit exactly at the origin of the
    // moved face.
    EXPECT_TRUE(object->sceneNode()->getPosition().positionEquals(frame.origin, 1e-5f));

    line->setScalarField("headAngle1", 45);
    EXPECT_EQ(object->sweepCount(), sweeps + 1);
    // Setting the value it already has must not cost another sweep.
    line->setScalarField("headAngle1", 45);
    EXPECT_EQ(object->sweepCount(), sweeps + 1);
    const size_t vertices = object->mesh()->sharedVertexData->vertexCount;
    // The curve hands its old points back to the caller, as the undo step of an edit keeps them.
    const std::vector<BezierCurvePoint2d*> old = line->profile()->points();
    line->profile()->setPoints({new BezierCurvePoint2d(0, 0), new BezierCurvePoint2d(3, 4)});
    for (BezierCurvePoint2d* point : old)
        point->destroy();
    // Checked after the old points are gone: replacing the points counts as one sweep, and
    // destroying the replaced ones adds none.
    EXPECT_EQ(object->sweepCount(), sweeps + 2);
    EXPECT_NE(object->mesh()->sharedVertexData->vertexCount, vertices);
    // The new profile is one line from (0, 0) to (3, 4), 5 cm long, hence 0.05 m.
    EXPECT_NEAR(object->profileLength(), 0.05f, 1e-5f);
}

TEST_F(WiringMouldingObjectsTest, AMouldingWithoutCarrierOrProfileStillBuilds)
{
    auto* line = new HomeDecorateLine;
    auto* object = objectOf<DecorateLine3dObject>(line);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->profileLength(), 0);
    EXPECT_EQ(object->queryInterface(IMaterialEntity::InterfaceId), static_cast<IMaterialEntity*>(object));
    EXPECT_EQ(object->materials().size(), line->material() ? 1u : 0u);
}

// The box and the panel stand out of the face, centred on the item's place; they follow
// their wall when it moves.
TEST_F(WiringMouldingObjectsTest, BoxesAndPanelsStandOnTheirPlaceAndFollowTheirWall)
{
    struct Case {
        HomeAtWallObject* item;
        float halfWidth;
        float halfHeight;
        float depth;
    } cases[] = {{new HomePowerBox, 0.25f, 0.175f, 0.02f}, {new HomePowerPanel, 0.043f, 0.043f, 0.005f}};
    HomeWall* wall = walls->add({0, 0}, {4, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->className());
        c.item->attachToWall(wall, 1, {2.0f, 1.5f});
        auto* object = objectOf<WallItemBox3dObject>(c.item);
        ASSERT_TRUE(object);
        ASSERT_EQ(object->highlightEntities().size(), 1u);
        // Unlike the face frame used for mouldings, this orientation has its second axis pointing
        // out of the wall and its third going up, so depth is checked on axis 1 and height on axis
        // 2.
        const Ogre::Quaternion rotation = wall->getFaceOrientation(1);
        const Ogre::Vector3 centre = wall->getFacePointWorld(1, {2.0f, 1.5f});
        const Ogre::AxisAlignedBox box = boundsInFrame(object->box()->entity(), rotation, centre);
        expectRange(box, 0, -c.halfWidth, c.halfWidth);
        expectRange(box, 1, 0, c.depth);
        expectRange(box, 2, -c.halfHeight, c.halfHeight);

        wall->setPosition1({0, 2});
        wall->setPosition2({4, 2});
        EXPECT_TRUE(object->sceneNode()->getPosition().positionEquals(c.item->getWorldPosition(0), 1e-5f));
        // The wall goes back to its first place so that the next item starts from the same
        // position.
        wall->setPosition1({0, 0});
        wall->setPosition2({4, 0});
    }
}

TEST_F(WiringMouldingObjectsTest, APanelTypeWithoutAPictureShowsTheFirstOne)
{
    EXPECT_EQ(PowerPanel3dObject::pictureOfType(0), "power/power_panel.jpg");
    EXPECT_EQ(PowerPanel3dObject::pictureOfType(5), "power/four_switch.jpg");
    // 6 and -1 lie just outside the range at either end; both fall back to type 0.
    EXPECT_EQ(PowerPanel3dObject::pictureOfType(6), PowerPanel3dObject::pictureOfType(0));
    EXPECT_EQ(PowerPanel3dObject::pictureOfType(-1), PowerPanel3dObject::pictureOfType(0));
}

// An object whose entity ends before it was ever built holds no box, mesh or segment.
TEST_F(WiringMouldingObjectsTest, ObjectsNeverBuiltEndCleanly)
{
    for (HomeEntityBase* entity : std::vector<HomeEntityBase*>{new HomePowerBox, new HomePowerPanel,
                                                               new HomePowerLine, new HomeDecorateLine}) {
        // The object is created directly, without objectOf, which would build it at once.
        ASSERT_NE(ObjectBase3d::create(entity), nullptr) << entity->className();
        entity->destroy();
    }
}

// Segment i always joins the drawn points i and i + 1, whatever was inserted, removed or
// moved, and wherever.
void expectSegmentsJoinThePoints(const LineBase3dObject& object, const HomeLineBase& line)
{
    const size_t points = line.points().size();
    const PolylineObject& drawn = *object.polyline();
    // Without the test for zero, 0 - 1 would wrap round to a huge unsigned count. One point gives
    // no segment, three give two. A mismatch leaves this helper before any segment is indexed.
    ASSERT_EQ(drawn.segmentCount(), points > 0 ? points - 1 : 0);
    for (size_t s = 0; s < drawn.segmentCount(); ++s) {
        const auto ends = drawn.segmentEnds(s);
        EXPECT_TRUE(ends.first.positionEquals(LineBase3dObject::drawnPoint(line, s), 1e-5f)) << "segment " << s;
        EXPECT_TRUE(ends.second.positionEquals(LineBase3dObject::drawnPoint(line, s + 1), 1e-5f)) << "segment " << s;
    }
    // The runs hang below the line's own node.
    for (const auto& run : drawn.runs())
        EXPECT_EQ(run->sceneNode()->getParentSceneNode(), object.sceneNode());
}

TEST_F(WiringMouldingObjectsTest, PowerLineSegmentsFollowEveryPointEdit)
{
    HomeWall* wall = walls->add({0, 0}, {4, 0});
    auto* line = new HomePowerLine;
    // An index of -1 appends, so the points stand in the order of these calls.
    line->insertPoint(-1)->attachToWall(wall, 1, {1, 1});
    line->insertPoint(-1)->attachToWall(wall, 1, {2, 1});
    line->insertPoint(-1)->setFreeTransform({2, 1, 0}, Ogre::Quaternion::IDENTITY);
    auto* object = objectOf<PowerLine3dObject>(line);
    ASSERT_TRUE(object);
    expectSegmentsJoinThePoints(*object, *line);
    // This side of the wall counts from its second end: 1 m along the 4 m wall is world x 3, as 4
    // - 1. The height of 1 is the third coordinate.
    EXPECT_TRUE(object->polyline()->segmentEnds(0).first.positionEquals({3, 0.11f, 1}, 1e-5f));

    line->insertPoint(-1)->setFreeTransform({3, 2, 0}, Ogre::Quaternion::IDENTITY);
    expectSegmentsJoinThePoints(*object, *line);
    line->insertPoint(1)->attachToWall(wall, 1, {1.5f, 2});
    expectSegmentsJoinThePoints(*object, *line);
    line->insertPoint(0)->setFreeTransform({0, 1, 0}, Ogre::Quaternion::IDENTITY);
    expectSegmentsJoinThePoints(*object, *line);
    // The line has six points by now; an inner one, the first and the last are removed in turn,
    // which leaves three.
    line->removePoint(line->points()[2]);
    expectSegmentsJoinThePoints(*object, *line);
    line->removePoint(line->points().front());
    expectSegmentsJoinThePoints(*object, *line);
    line->removePoint(line->points().back());
    expectSegmentsJoinThePoints(*object, *line);
    // No point is edited here: those attached to the wall move with it, and the segments have to
    // follow.
    wall->setPosition2({6, 0});
    expectSegmentsJoinThePoints(*object, *line);
    // Goes on through two points and one down to none, so the cases without any segment are
    // covered too.
    while (!line->points().empty()) {
        line->removePoint(line->points().back());
        expectSegmentsJoinThePoints(*object, *line);
    }
}

// Moving one wall of a closed loop reaches the cornices of that wall and of its two
// neighbours, and only places them: their profiles are not swept again.
TEST_F(WiringMouldingObjectsTest, MovingAWallOfALoopPlacesOnlyTheThreeTouchedCornices)
{
    CorniceLoop loop(200, corniceProfile);
    ASSERT_EQ(loop.objects().size(), 200u);
    // Shows that the profile was really read; with an empty one the sweep counts below would prove
    // little.
    ASSERT_GT(loop.objects().front()->profileLength(), 0);
    std::vector<int> placings, sweeps;
    for (DecorateLine3dObject* object : loop.objects()) {
        placings.push_back(object->placeCount());
        sweeps.push_back(object->sweepCount());
    }
    // Far from either end of the list, so both neighbours are simply 24 and 26 and the closing of
    // the loop plays no part.
    const size_t moved = 25;
    loop.moveAcross(moved, 0.1f);
    for (size_t i = 0; i < loop.objects().size(); ++i) {
        // True for 24, 25 and 26. Adding 1 to i avoids subtracting from an unsigned value.
        const bool touched = i + 1 >= moved && i <= moved + 1;
        EXPECT_EQ(loop.objects()[i]->placeCount() > placings[i], touched) << "cornice " << i;
        EXPECT_EQ(loop.objects()[i]->sweepCount(), sweeps[i]) << "cornice " << i;
    }
}

} // namespace
