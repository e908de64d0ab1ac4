/*
 * Puts doors and windows on a wall and checks their placement, outlines, visibility and ownership.
 * An opening is placed by its distance from the wall's start, and its plan rectangle is laid out
 * from that point and from the wall's thickness and offset. Changes to the wall therefore reach
 * its openings, which also share its deletion, its save numbering and its end. The window tests
 * also cover the material list, both as created and as loaded from XML.
 */
#include "document/DocumentFixture.h"
#include "document/DocumentTestSupport.h"
#include "document/WallTestSupport.h"

#include "document/contents/HomeDoor.h"
#include "document/contents/HomeWindow.h"
#include "document/materials/RenderMaterial.h"

namespace {

constexpr float kMargin = 1.0f / 14.0f;

// A 4 m wall along X, 0.2 thick, with the pick set registered for its openings.
class OpeningTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        wall = walls.add({0, 0}, {4, 0});
    }

    // The distance is set before the opening has a wall, so nothing limits it here. Once attached,
    // the opening belongs to the wall and goes with it, so a test destroys it only after detaching
    // it.
    template <class T> T* open(float position)
    {
        auto* opening = new T;
        opening->setPosition(position);
        wall->addAttachment(opening);
        return opening;
    }

    WallSet walls;
    HomeWall* wall = nullptr;
};

struct PlaceCase {
    Vector2 point;
    float position;
    // What setPosition returns. A refused point still moves the door, to the limit it ran past.
    bool accepted;
};

TEST_F(OpeningTest, PlacingAlongTheWallIsKeptInsideIt)
{
    HomeDoor* door = open<HomeDoor>(1);
    // The door is 0.8 wide and its position is its near edge, so x = 5 is held to 4 - 0.8 = 3.2. A
    // point before the start is held to 0 and reported as refused. The distance off the wall does
    // not count: (2,7) lands at 2.
    const PlaceCase cases[] = {{{5, 1}, 3.2f, true}, {{-1, 0}, 0, false}, {{2, 7}, 2, true}};
    for (const PlaceCase& c : cases) {
        EXPECT_EQ(door->setPosition(c.point), c.accepted);
        EXPECT_FLOAT_EQ(door->getPosition(), c.position);
    }
    expectNear(door->position(), {2, 0});
}

// From position 2 on a 4 m wall, 2 m are left: 3 and 5 are both cut to 2, and -1 is raised to 0.
// The 7 given to setSize reaches neither the plan depth nor the height.
TEST_F(OpeningTest, WidthIsKeptWithinTheRestOfTheWall)
{
    HomeDoor* door = open<HomeDoor>(2);
    door->setWidth(3);
    EXPECT_FLOAT_EQ(door->getWidth(), 2);
    door->setWidth(-1);
    EXPECT_FLOAT_EQ(door->getWidth(), 0);
    door->setSize({5, 7});
    EXPECT_FLOAT_EQ(door->getWidth(), 2);
    EXPECT_FLOAT_EQ(door->size().y, 1.0f);
    EXPECT_FLOAT_EQ(door->getHeight(), 2.0f);
}

TEST_F(OpeningTest, InPlaneSettersDoNotClamp)
{
    HomeWindow* window = open<HomeWindow>(1);
    // Both the position 5 and the far edge at 5 + 3 = 8 lie beyond the 4 m wall, and are kept as
    // given.
    window->setPositionInPlane({5, 0.3f});
    window->setSizeInPlane(3, 2);
    expectNear(window->positionInPlane(), {5, 0.3f});
    const OrientedRect2d rect = window->rectInPlane();
    expectNear(rect.origin(), {5, 0.3f});
    expectNear(rect.size(), {3, 2});
    // The casts pick one base each, since a class with several interface bases may hold each at
    // its own address.
    EXPECT_EQ(window->queryInterface(ResizableInPlaneEntityId), static_cast<IResizableInPlaneEntity*>(window));
    EXPECT_EQ(window->queryInterface(MovableEntityId), static_cast<IResizableEntity*>(window));
}

// The plane's y axis, normal x x axis, must point up as the sill height does, or a gizmo laid
// out in plane coordinates hangs mirrored below the floor.
TEST_F(OpeningTest, PlaneYAxisPointsUpOnAnyWallDirection)
{
    for (const Vector2& end : {Vector2(4, 0), Vector2(0, 4), Vector2(-3, -3)}) {
        HomeWall* slanted = walls.add({0, 0}, end);
        auto* window = new HomeWindow;
        slanted->addAttachment(window);
        const Ogre::Plane plane = window->plane();
        // For an x axis along +X the normal has to be -Y, as (0,-1,0) x (1,0,0) = (0,0,1); the
        // opposite normal would give z = -1.
        const Ogre::Vector3 y = plane.normal.crossProduct(window->planeXAxis());
        EXPECT_NEAR(y.z, 1.0f, 1e-5f);
        EXPECT_NEAR(y.x, 0.0f, 1e-5f);
        EXPECT_NEAR(y.y, 0.0f, 1e-5f);
        EXPECT_NEAR(plane.getDistance(window->planeOrigin()), 0.0f, 1e-5f);
    }
}

TEST(HomeDoor, NextOpenTypeAlternatesSidesOfADoubleDoor)
{
    auto* door = new HomeDoor;
    door->setDoorType(HomeDoor::DoubleHinged);
    door->setOpenType(1);
    // A double door moves two types on, from 1 to 3 and round to 1, while the single door below
    // goes from 3, the last, to 0.
    door->nextOpenType();
    EXPECT_EQ(door->getOpenType(), 3);
    door->nextOpenType();
    EXPECT_EQ(door->getOpenType(), 1);
    door->setDoorType(HomeDoor::SingleHinged);
    door->setOpenType(3);
    door->nextOpenType();
    EXPECT_EQ(door->getOpenType(), 0);

    FieldChangeRecorder recorder;
    door->fieldChanged.connect(&recorder, &FieldChangeRecorder::onChanged);
    door->setDoorType(HomeDoor::SingleSliding);
    door->nextDoorType();
    EXPECT_EQ(door->getDoorType(), 0);
    EXPECT_EQ(recorder.lastName, "doorType");
    // No wall owns this door, so the test destroys it, while the recorder connected to it still
    // exists.
    door->destroy();
}

struct SwingCase {
    int doorType;
    int openType;
    Vector2 min, max; // local box of the door's rectangle
};

void PrintTo(const SwingCase& c, std::ostream* os)
{
    *os << "door type " << c.doorType << ", open type " << c.openType;
}

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DoorSwing : public OpeningTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(DoorSwing, RectangleHoldsTheLeaves)
{
    const SwingCase& c = GetParam();
    HomeDoor* door = open<HomeDoor>(1);
    door->setDoorType(c.doorType);
    door->setOpenType(c.openType);
    const OrientedRect2d rect = door->bounds();
    expectNear(rect.localBox().min, c.min);
    expectNear(rect.localBox().max, c.max);
    // The swing changes only the local box; the origin stays at the door's place on the wall's
    // axis.
    expectNear(rect.origin(), {1, 0});
}

// Half the 0.2 thickness plus the margin, about 0.171 to either side of the axis.
const float kLow = -0.1f - kMargin;
const float kHigh = 0.1f + kMargin;

// Type 0 swings one leaf as long as the 0.8 width, type 1 two leaves of 0.4, both measured from
// the wall's axis. Open types 0 and 1 reach to negative y, 2 and 3 to positive y, and the side
// away from the swing keeps the margin. Types 2 and 3 stay within the margins on both sides.
INSTANTIATE_TEST_SUITE_P(Doors, DoorSwing,
                         ::testing::Values(SwingCase{0, 0, {0, -0.8f}, {0.8f, kHigh}},
                                           SwingCase{0, 1, {0, -0.8f}, {0.8f, kHigh}},
                                           SwingCase{0, 2, {0, kLow}, {0.8f, 0.8f}},
                                           SwingCase{0, 3, {0, kLow}, {0.8f, 0.8f}},
                                           SwingCase{1, 0, {0, -0.4f}, {0.8f, kHigh}},
                                           SwingCase{1, 3, {0, kLow}, {0.8f, 0.4f}},
                                           SwingCase{2, 2, {0, kLow}, {0.8f, kHigh}},
                                           SwingCase{3, 0, {0, kLow}, {0.8f, kHigh}}));

TEST_F(OpeningTest, BayWindowRectangleReachesItsGlazing)
{
    HomeWindow* window = open<HomeWindow>(1);
    window->setScalarField("offset", -0.5f);
    EXPECT_NEAR(window->bounds().localBox().min.y, -0.5f, 1e-6f);
    EXPECT_NEAR(window->bounds().localBox().max.y, kHigh, 1e-6f);
}

TEST_F(OpeningTest, OpeningsAreNumberedAfterTheirWall)
{
    open<HomeDoor>(0.5f);
    open<HomeWindow>(2);
    // The wall takes 10, its openings 11 and 12 in list order, and 13 comes back as the next free
    // id.
    EXPECT_EQ(wall->assignSaveId(10), 13);
    EXPECT_EQ(wall->saveId(), 10);
    EXPECT_EQ(wall->attachments()[0]->saveId(), 11);
    EXPECT_EQ(wall->attachments()[1]->saveId(), 12);
}

TEST_F(OpeningTest, DetachingLeavesTheListAndThePickSet)
{
    HomeDoor* door = open<HomeDoor>(1);
    EXPECT_TRUE(pickSet.contains(door));
    HomeWall* previous = nullptr;
    // The signal passes the wall the door has left, not its new one, which is null by then.
    door->wallChanged.connect([&](WallAttachment*, HomeWall* wall) { previous = wall; });
    door->detachFromWall();
    EXPECT_EQ(previous, wall);
    EXPECT_EQ(door->wall(), nullptr);
    EXPECT_FALSE(pickSet.contains(door));
    EXPECT_TRUE(wall->attachments().empty());
    door->destroy();
}

TEST_F(OpeningTest, LoadBearingWallHidesItsOpeningsInThePlan)
{
    HomeDoor* door = open<HomeDoor>(0.5f);
    HomeWindow* window = open<HomeWindow>(2);
    wall->setHeavy(true);
    EXPECT_FALSE(door->isVisible(false));
    // Restoring a wall shows its openings again, which must not undo the hiding while the wall is
    // still heavy.
    wall->setAlive(false);
    wall->setAlive(true);
    EXPECT_FALSE(window->isVisible(false));
    wall->setHeavy(false);
    EXPECT_TRUE(door->isVisible(false));
    EXPECT_TRUE(window->isVisible(false));
    EXPECT_TRUE(window->isVisible(true));
}

// Undo and the property editors write the flag as a field; the openings follow it there too,
// except on a deleted wall, which keeps them hidden until it is restored.
TEST_F(OpeningTest, LoadBearingFlagWrittenAsAFieldHidesAndShowsTheOpenings)
{
    HomeDoor* door = open<HomeDoor>(0.5f);
    wall->setScalarField("isHeavy", 1);
    EXPECT_FALSE(door->isVisible(false));
    wall->setScalarField("isHeavy", 0);
    EXPECT_TRUE(door->isVisible(false));

    wall->setAlive(false);
    wall->setScalarField("isHeavy", 0);
    // Hidden by the deletion alone, as the flag is already 0: writing it must not bring the door
    // back early.
    EXPECT_FALSE(door->isVisible(false));
    wall->setAlive(true);
    EXPECT_TRUE(door->isVisible(false));
}

TEST_F(OpeningTest, ThickerOrShiftedWallReLaysOutItsOpenings)
{
    HomeDoor* door = open<HomeDoor>(0.5f);
    HomeWindow* window = open<HomeWindow>(2);
    std::vector<HomeEntityBase*> redrawn;
    // The list needs one element type, and a door and a window pointer share none without the
    // casts.
    for (WallAttachment* opening : {static_cast<WallAttachment*>(door), static_cast<WallAttachment*>(window)})
        opening->geometryChanged.connect([&redrawn](HomeEntityBase* entity) { redrawn.push_back(entity); });
    wall->setThickness(0.3f);
    wall->setOffset(0.1f);
    // Two changes redraw the two openings in list order each time, so four entries are expected.
    EXPECT_EQ(redrawn, (std::vector<HomeEntityBase*>{door, window, door, window}));
    // The opening's rectangle sits on the shifted, thicker body.
    expectNear(door->bounds().origin(), {0.5f, 0.1f});
    // The box is measured from the shifted axis, so only half the new thickness counts, 0.3 / 2 =
    // 0.15, and not the 0.1 offset.
    EXPECT_NEAR(door->bounds().localBox().max.y, 0.15f + kMargin, 1e-6f);
    redrawn.clear();
    wall->setScalarField("zOffset", 2);
    EXPECT_TRUE(redrawn.empty());
}

TEST_F(OpeningTest, DestroyingTheWallDestroysItsOpenings)
{
    WeakRef<HomeDoor> door(open<HomeDoor>(1));
    WeakRef<HomeWindow> window(open<HomeWindow>(2));
    wall->destroy();
    EXPECT_FALSE(door);
    EXPECT_FALSE(window);
}

std::vector<QString> materialNames(const WallAttachment* opening)
{
    std::vector<QString> names;
    for (RenderMaterial* material : opening->getMaterials())
        names.push_back(material->orginalName());
    return names;
}

TEST(HomeWindow, NewWindowHasItsSevenMaterials)
{
    auto* window = new HomeWindow;
    EXPECT_EQ(materialNames(window),
              (std::vector<QString>{"frame", "piece_frame", "float_face_bottom", "float_face_top", "float_face_left",
                                    "float_face_right", "glass"}));
    RenderMaterial* glass = window->findMaterial(QStringLiteral("glass"));
    EXPECT_EQ(glass->color(), QColor(0, 102, 38, 200));
    EXPECT_TRUE(glass->isTransparent());
    EXPECT_EQ(window->findMaterial(QStringLiteral("float_face_top"))->diffuse(), "inner:white.png");
    // The frame references are the first two materials of the list, so its order matters and not
    // just its names.
    EXPECT_EQ(window->frameMaterial(), window->getMaterials()[0]);
    EXPECT_EQ(window->pieceFrameMaterial(), window->getMaterials()[1]);
    window->destroy();
}

struct WindowLoadCase {
    const char* name;
    std::string materials; // children of "materials"
    std::vector<QString> expected;
    QString frame, pieceFrame; // what the frame references name
};

void PrintTo(const WindowLoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowLoad : public ::testing::TestWithParam<WindowLoadCase> {};

TEST_P(WindowLoad, KeepsTheSavedListAndAlwaysHasGlassAndFrames)
{
    const WindowLoadCase& c = GetParam();
    // rapidxml parses in place and its nodes point into this text, so it must be writable and
    // outlive the document.
    std::string text = "<HomeWindow width=\"1\"><materials>" + c.materials + "</materials></HomeWindow>";
    rapidxml::xml_document<> document;
    auto* window = new HomeWindow;
    window->loadXml(parseElement(document, text));
    EXPECT_EQ(materialNames(window), c.expected);
    ASSERT_NE(window->frameMaterial(), nullptr);
    ASSERT_NE(window->pieceFrameMaterial(), nullptr);
    EXPECT_EQ(window->frameMaterial()->orginalName(), c.frame);
    EXPECT_EQ(window->pieceFrameMaterial()->orginalName(), c.pieceFrame);
    window->destroy();
}

// The first two saved materials become the frame references, whatever their names, so a saved
// "glass" in second place serves as the piece frame. This is settled by the saved entries alone:
// with just "a" saved, the glass added behind it is not taken, and the piece frame falls back to a
// material outside the list.
INSTANTIATE_TEST_SUITE_P(
    Files, WindowLoad,
    ::testing::Values(
        WindowLoadCase{"none", "", {"glass"}, "frame", "piece_frame"},
        WindowLoadCase{"with glass", "<RenderMaterial orginalName=\"a\"/><RenderMaterial orginalName=\"glass\"/>",
                       {"a", "glass"}, "a", "glass"},
        WindowLoadCase{"without glass", "<RenderMaterial orginalName=\"a\"/><RenderMaterial orginalName=\"b\"/>",
                       {"a", "b", "glass"}, "a", "b"},
        WindowLoadCase{"one", "<RenderMaterial orginalName=\"a\"/>", {"a", "glass"}, "a", "piece_frame"}));

} // namespace
