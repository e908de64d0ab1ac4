/*
 * Checks where a wall's body, faces and box lie, converting between the plan, the wall's own frame
 * and the local frame of each long face. Many cases use an offset of half the thickness, which
 * puts face 0 on the drawn line and keeps the expected numbers easy to work out. Other tests cover
 * the axis rule of the setters, the signals that changes send, and a wall without length. Each
 * test makes its own walls, so none depends on another.
 */
#include "document/WallTestSupport.h"

#include "document/materials/RenderMaterial.h"

#include <cmath>

namespace {

// About 0.0714 in plan units, added to the hit area on each long side of the body.
constexpr float kMargin = 1.0f / 14.0f;

// The faces lie at offset minus and plus half the thickness, measured to the left of the drawing
// direction. With thickness 0.2 and offset 0.1 that gives 0 and 0.2; drawn to -x, left is -y, so
// face 1 lies at -0.2.
struct FaceCase {
    const char* name;
    Vector2 p1, p2;
    float face0Y, face1Y; // plan y of the long faces
};

// GoogleTest finds this overload by its name and signature and prints the case with it; otherwise
// it would show the raw bytes of the struct.
void PrintTo(const FaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class WallFaces : public ::testing::TestWithParam<FaceCase> {};

// getFaceSegment answers in the wall's frame, so the ends go through frameToPlan before they are
// compared. Testing both ends also shows that the face runs parallel to the drawn line.
TEST_P(WallFaces, LongFacesLieOnTheBodyBand)
{
    WallSet walls;
    const FaceCase& c = GetParam();
    HomeWall* wall = walls.add(c.p1, c.p2, 0.2f, 0.1f);
    for (int face = 0; face < 2; ++face) {
        Vector2 start, end;
        wall->getFaceSegment(face, start, end);
        const float expected = face == 0 ? c.face0Y : c.face1Y;
        EXPECT_NEAR(wall->frameToPlan(start).y, expected, 1e-6f) << c.name << " face " << face;
        EXPECT_NEAR(wall->frameToPlan(end).y, expected, 1e-6f) << c.name << " face " << face;
    }
}

INSTANTIATE_TEST_SUITE_P(Walls, WallFaces,
                         ::testing::Values(FaceCase{"drawn to +x", {0, 0}, {4, 0}, 0.0f, 0.2f},
                                           FaceCase{"drawn to -x", {4, 0}, {0, 0}, 0.0f, -0.2f}));

TEST(HomeWall, BoundsAndHitTestTakeTheBodyPlusFiveSceneUnits)
{
    WallSet walls;
    HomeWall* wall = walls.add({0, 0}, {4, 0}, 0.2f, 0.1f);
    const Box2d body = wall->selectionBounds().localBox();
    expectNear(body.min, {0, 0});
    expectNear(body.max, {4, 0.2f});
    // The margin is added across the wall only. Along it the hit area ends with the body, so that
    // the probes at x = -0.01 and 4.01 miss.
    const Box2d hit = wall->bounds().localBox();
    expectNear(hit.min, {0, -kMargin});
    expectNear(hit.max, {4, 0.2f + kMargin});

    struct Probe {
        Vector2 point;
        bool hits;
    };
    // The probes lie 0.01 to either side of each limit: y = -0.0614 and 0.2614 hit, y = -0.0814
    // and 0.2814 miss.
    const Probe probes[] = {
        {{2, -kMargin + 0.01f}, true}, {{2, 0.2f + kMargin - 0.01f}, true}, {{2, -kMargin - 0.01f}, false},
        {{2, 0.2f + kMargin + 0.01f}, false}, {{-0.01f, 0.1f}, false}, {{4.01f, 0.1f}, false},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(wall->hitTest(probe.point) == wall, probe.hits) << probe.point.x << "," << probe.point.y;
}

// Local x on face 0 counts from position1, but on face 1 from position2, and local y is the
// height. So (1.25, 0.7) on face 1 is the world point (2.75, 0.2, 0.7). getFaceSegment differs:
// its segment follows the drawing direction on both faces.
TEST(HomeWall, FacePointsRunFromEachFacesStartEnd)
{
    WallSet walls;
    HomeWall* wall = walls.add({0, 0}, {4, 0}, 0.2f, 0.1f);
    const Ogre::Vector3 onFace1 = wall->getFacePointWorld(1, {0, 1.5f});
    EXPECT_TRUE(onFace1.positionEquals(Ogre::Vector3(4, 0.2f, 1.5f), 1e-5f));
    const Ogre::Vector3 onFace0 = wall->getFacePointWorld(0, {0, 1.5f});
    EXPECT_TRUE(onFace0.positionEquals(Ogre::Vector3(0, 0, 1.5f), 1e-5f));

    for (int face = 0; face < 2; ++face) {
        const Vector2 local(1.25f, 0.7f);
        expectNear(wall->getFacePointLocal(face, wall->getFacePointWorld(face, local)), local);
    }
    // Only 0 and 1 are long faces; another index gives the zero point.
    expectNear(wall->getFacePointLocal(2, Ogre::Vector3(1, 1, 1)), {0, 0});
}

// A face's orientation turns local +Y to point out of the wall. For a wall drawn to +x, face 1
// already looks to +y and needs no turn, while face 0 must look to -y.
TEST(HomeWall, FaceOrientationsTurnOutOfTheirFaces)
{
    WallSet walls;
    HomeWall* wall = walls.add({0, 0}, {4, 0});
    EXPECT_TRUE(wall->getFaceOrientation(1).equals(Ogre::Quaternion::IDENTITY, Ogre::Radian(1e-4f)));
    const Ogre::Vector3 out0 = wall->getFaceOrientation(0) * Ogre::Vector3::UNIT_Y;
    EXPECT_TRUE(out0.positionEquals(-Ogre::Vector3::UNIT_Y, 1e-5f));

    HomeWall* diagonal = walls.add({1, 1}, {3, 3});
    const Ogre::Vector3 left = diagonal->getFaceOrientation(1) * Ogre::Vector3::UNIT_Y;
    const Vector2 n = diagonal->normal();
    EXPECT_TRUE(left.positionEquals(Ogre::Vector3(n.x, n.y, 0), 1e-5f));
    const Ogre::Vector3 right = diagonal->getFaceOrientation(0) * Ogre::Vector3::UNIT_Y;
    EXPECT_TRUE(right.positionEquals(-left, 1e-5f));
}

TEST(HomeWall, Box3dIsTheBodyTwoPointNineHigh)
{
    WallSet walls;
    HomeWall* wall = walls.add({1, 2}, {1, 6}, 0.2f, 0.1f);
    Box3d box = wall->box3d();
    EXPECT_FLOAT_EQ(box.max.z - box.min.z, 2.9f);
    // The box is measured in its own frame, where x runs along the wall: 4 is the length from y =
    // 2 to y = 6, not a plan coordinate.
    EXPECT_FLOAT_EQ(box.max.x, 4.0f);
    // Box face 3 (-Y) is wall face 0: its origin is where face 0 starts, on the floor.
    Ogre::Vector3 origin;
    box.faceFrame(3, origin);
    const Ogre::Vector3 face0Start = wall->getFacePointWorld(0, {0, 0});
    EXPECT_TRUE(origin.positionEquals(face0Start, 1e-5f));
    box.faceFrame(2, origin);
    EXPECT_TRUE(origin.positionEquals(wall->getFacePointWorld(1, {0, 0}), 1e-5f));
    // The cast gives the address of the interface part, which under multiple inheritance may
    // differ from that of the wall itself.
    EXPECT_EQ(wall->queryInterface(Box3dEntityId), static_cast<IBox3dEntity*>(wall));
}

TEST(HomeWall, AxisRuleOfTheEndSetters)
{
    WallSet walls;
    HomeWall* wall = walls.add({0, 1}, {2, 1});
    // The wall lies along X, so the new end keeps its x of 3 and takes y from position1, 1 instead
    // of 5.
    wall->setPosition2({3, 5});
    expectNear(wall->position2(), {3, 1});

    HomeWall* free = walls.add({0, 0}, {3, 5});
    int geometry = 0, direction = 0;
    free->geometryChanged.connect([&](HomeEntityBase*) { ++geometry; });
    free->directionChanged.connect([&] { ++direction; });
    // Turning a free wall to an axis moves its second end onto it, (3, 5) to (0, 5), yet only
    // directionChanged is sent; a caller that needs a redraw cannot rely on geometryChanged here.
    free->setDirection(HomeWall::AlongY);
    expectNear(free->position2(), {0, 5});
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(geometry, 0);

    // position1 alone leaves the invariant to the caller.
    wall->setPosition1({0, 4});
    expectNear(wall->position2(), {3, 1});
}

TEST(HomeWall, NewWallIsFreeWithItsFourNamedMaterials)
{
    HomeWall* wall = new HomeWall;
    EXPECT_EQ(wall->getDirection(), HomeWall::Free);
    EXPECT_FLOAT_EQ(wall->thickness(), 0.12f);
    EXPECT_EQ(wall->layerId(), 0);
    EXPECT_EQ(wall->getFace0Material()->orginalName(), "face0");
    EXPECT_EQ(wall->getFace1Material()->orginalName(), "face1");
    EXPECT_EQ(wall->getEdge0Material()->orginalName(), "edge0");
    EXPECT_EQ(wall->getEdge1Material()->orginalName(), "edge1");
    wall->destroy();
}

bool finite(const Vector2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A wall without length has no direction of its own, and dividing by its length would spread NaN
// or infinity into its corners, face points and box.
TEST(HomeWall, ZeroLengthWallGivesFiniteGeometry)
{
    WallSet walls;
    HomeWall* wall = walls.add({2, 3}, {2, 3});
    Vector2 c0, c1, c2, c3;
    wall->bounds().corners(c0, c1, c2, c3);
    for (const Vector2& c : {c0, c1, c2, c3})
        EXPECT_TRUE(finite(c));
    const Ogre::Vector3 p = wall->getFacePointWorld(1, {0.5f, 1});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_TRUE(finite(wall->getFacePointLocal(0, p)));
    const Box3d box = wall->box3d();
    EXPECT_FALSE(box.orientation.isNaN());
    EXPECT_TRUE(finite(wall->axis()));
}

TEST(HomeWall, GeometryFieldsRedrawTheWall)
{
    WallSet walls;
    HomeWall* wall = walls.add({0, 0}, {4, 0});
    int geometry = 0, fields = 0;
    wall->fieldChanged.connect([&](EntityBase::Field*, EntityBase*) { ++fields; });
    wall->geometryChanged.connect([&](HomeEntityBase*) { ++geometry; });
    // A field setter sends both signals, so two edits make two of each. The counters are not reset
    // before the last step, which must raise geometry alone, to 3.
    wall->setThickness(0.3f);
    wall->setOffset(0.05f);
    EXPECT_EQ(fields, 2);
    EXPECT_EQ(geometry, 2);
    EXPECT_FLOAT_EQ(wall->thickness(), 0.3f);

    // Load-bearing is written directly: a redraw, no field notification.
    wall->setHeavy(true);
    EXPECT_EQ(fields, 2);
    EXPECT_EQ(geometry, 3);
    EXPECT_TRUE(wall->isHeavy());
}

} // namespace
