/*
 * Exercises a moulding attached by face number to a box-shaped carrier, here a wall or a ceiling.
 * The fixture builds a wall and a moulding with known sizes, and the tests then read the moulding
 * through its in-plane interface, whose frame comes from the carrier's face. Signal counters show
 * which edits and carrier moves are announced. The remaining tests cover the height taken from the
 * profile's points, the XML round trip with its fallbacks, and what is left when the carrier goes.
 */
#include "document/DocumentFixture.h"
#include "document/DocumentTestSupport.h"
#include "document/RoomTestSupport.h"
#include "document/WallTestSupport.h"

#include "document/mouldings/BezierCurveLine2d.h"
#include "document/contents/HomeCeiling.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/contents/HomePillar.h"
#include "document/materials/RenderMaterial.h"

#include <OgrePlane.h>
#include <gtest/gtest.h>
#include <string>

namespace {

// A profile through the points, with zero handles.
BezierCurveLine2d* profileThrough(const std::vector<Vector2>& positions)
{
    std::vector<BezierCurvePoint2d*> points;
    for (const Vector2& p : positions)
        points.push_back(new BezierCurvePoint2d(p.x, p.y));
    auto* curve = new BezierCurveLine2d;
    curve->setPoints(points);
    return curve;
}

// Gives the curve new points the way the profile editor does, and ends the old ones (the
// curve never ends replaced points; here no undo step keeps them).
void replacePoints(BezierCurveLine2d* curve, const std::vector<BezierCurvePoint2d*>& points)
{
    // This has to be a copy taken before setPoints: afterwards points() gives the new points, and
    // the loop would destroy those instead.
    const std::vector<BezierCurvePoint2d*> old = curve->points();
    curve->setPoints(points);
    for (BezierCurvePoint2d* point : old)
        point->destroy();
}

// A skirting profile 8 hundredths high.
BezierCurveLine2d* skirting()
{
    // The y values run from 0 to 8 and count as hundredths, which gives the 0.08 that
    // getProfileHeight is expected to return.
    return profileThrough({{0, 0}, {1, 0}, {1, 6}, {0.5f, 8}, {0, 8}});
}

// Compares each component within 1e-5, as sums of values such as 0.1 are not exact in float.
void expectNear3(const Ogre::Vector3& actual, const Ogre::Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// The cast is unchecked, so the id asked for and the type cast to must belong together.
IResizableInPlaneEntity* inPlane(HomeDecorateLine* moulding)
{
    return static_cast<IResizableInPlaneEntity*>(moulding->queryInterface(ResizableInPlaneEntityId));
}

} // namespace

class HomeDecorateLineTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Both references are tested because a test may destroy its carrier itself or never make a
        // wall. The moulding goes first, while its carrier still exists.
        if (moulding)
            moulding->destroy();
        if (wall)
            wall->destroy();
    }

    // A moulding on the -y face of a wall along x from (0, 0) to (4, 0), 0.2 m thick.
    void attachToWall(BezierCurveLine2d* profile = skirting())
    {
        wall = makeWall({0, 0}, {4, 0}, HomeWall::AlongX);
        moulding = new HomeDecorateLine(profile);
        // Face 3 is the -y side. With the wall's axis on y = 0 and a thickness of 0.2, that face
        // lies at y = -0.1.
        moulding->setAttachEntity(wall.get(), 3);
        // Position within the face: 0.5 along the wall and 0.1 up, with no offset from the face.
        moulding->setLocalPos(Ogre::Vector3(0.5f, 0.1f, 0));
        moulding->setLength(2);
        moulding->setHeight(0.08f);
    }

    // Weak references, so that an object destroyed inside a test reads as null in TearDown and is
    // not destroyed twice.
    WeakRef<HomeWall> wall;
    WeakRef<HomeDecorateLine> moulding;
};

TEST_F(HomeDecorateLineTest, TheRectangleInTheFaceHangsFromLocalPosByItsEdge)
{
    attachToWall();
    struct Case {
        int relyEdge;
        // The x range is 0.5 to 0.5 + 2 throughout the first two cases. Edge 0 grows upwards, 0.1
        // + 0.08 = 0.18; edge 1 hangs downwards, 0.1 - 0.08 = 0.02. The value 2 is neither, and
        // leaves a rectangle of no size at localPos.
        Vector2 min, max;
    } cases[] = {{0, {0.5f, 0.1f}, {2.5f, 0.18f}}, {1, {0.5f, 0.02f}, {2.5f, 0.1f}}, {2, {0.5f, 0.1f}, {0.5f, 0.1f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relyEdge);
        moulding->setScalarField("relyEdge", c.relyEdge, true);
        const Box2d rect = inPlane(moulding.get())->rectInPlane().boundingBox();
        expectNear(rect.min, c.min);
        expectNear(rect.max, c.max);
    }
}

TEST_F(HomeDecorateLineTest, TheFaceFrameIsTheCarriersBoxFace)
{
    attachToWall();
    IResizableInPlaneEntity* face = inPlane(moulding.get());
    // Both ids must give the same address, so one object serves moving and resizing.
    ASSERT_EQ(static_cast<void*>(face), moulding->queryInterface(MovableInPlaneEntityId));
    expectNear3(face->planeOrigin(), {0, -0.1f, 0});
    expectNear3(face->planeXAxis(), {1, 0, 0});
    expectNear3(face->plane().normal, {0, -1, 0});
    // The normal alone would not fix the plane's offset; a point elsewhere on the face must be at
    // distance 0 too.
    EXPECT_NEAR(face->plane().getDistance(Ogre::Vector3(2, -0.1f, 1)), 0, 1e-5f);
    for (int id : {0, 1, 2, 5, 9, 10})
        EXPECT_EQ(moulding->queryInterface(id), nullptr) << id;
    EXPECT_EQ(moulding->selectionBit(), 0);
    EXPECT_EQ(moulding->layerId(), 100);
}

TEST_F(HomeDecorateLineTest, MovingTheWallMovesTheMouldingOncePerChange)
{
    attachToWall();
    GeometryCounter counter;
    moulding->geometryChanged.connect(&counter, &GeometryCounter::onChanged);
    wall->setPosition2(Vector2(5, 0));
    // The counter is never reset, so each wall edit must add exactly one.
    EXPECT_EQ(counter.count, 1);
    wall->setPosition1(Vector2(1, 0), false);
    EXPECT_EQ(counter.count, 2);
    // The origin follows the wall's first end, from x = 0 to x = 1.
    expectNear3(inPlane(moulding.get())->planeOrigin(), {1, -0.1f, 0});
}

TEST_F(HomeDecorateLineTest, InPlaneEditsGoThroughTheFieldSetters)
{
    attachToWall();
    GeometryCounter geometry;
    FieldChangeRecorder fields;
    moulding->geometryChanged.connect(&geometry, &GeometryCounter::onChanged);
    moulding->fieldChanged.connect(&fields, &FieldChangeRecorder::onChanged);

    inPlane(moulding.get())->setSizeInPlane(3, 0.1f);
    // Length and height are set as two separate fields, each with its own pair of signals; height
    // comes last.
    EXPECT_EQ(geometry.count, 2);
    EXPECT_EQ(fields.count, 2);
    EXPECT_EQ(fields.lastName, "height");
    EXPECT_FLOAT_EQ(moulding->length(), 3);
    EXPECT_FLOAT_EQ(moulding->getHeight(), 0.1f);

    // A z offset is set first to show that the in-plane move replaces x and y but keeps z. The two
    // calls together add two geometry changes but only one field change.
    moulding->setLocalPos(Ogre::Vector3(0, 0, 0.02f));
    inPlane(moulding.get())->setPositionInPlane(Vector2(1, 2));
    EXPECT_EQ(moulding->localPos(), Ogre::Vector3(1, 2, 0.02f));
    EXPECT_EQ(fields.lastName, "localPos");
    EXPECT_EQ(geometry.count, 4);

    // The plain setters tell nobody.
    moulding->setLength(9);
    moulding->setHeight(9);
    EXPECT_EQ(geometry.count, 4);
    EXPECT_EQ(fields.count, 3);
}

TEST_F(HomeDecorateLineTest, TheProfileHeightFollowsTheProfilesPoints)
{
    attachToWall();
    EXPECT_FLOAT_EQ(moulding->getProfileHeight(), 0.08f);
    // The height is the span of the y values, not the largest one: 3 - (-2) = 5 hundredths.
    replacePoints(moulding->profile(), {new BezierCurvePoint2d(0, -2), new BezierCurvePoint2d(0, 3)});
    EXPECT_FLOAT_EQ(moulding->getProfileHeight(), 0.05f);

    // A single point spans nothing, so its height is 0 although its y is 1.
    auto* bare = new HomeDecorateLine(profileThrough({{1, 1}}));
    EXPECT_FLOAT_EQ(bare->getProfileHeight(), 0);
    bare->destroy();
}

TEST_F(HomeDecorateLineTest, SavesItsProfileAndMaterialAfterItsAttributes)
{
    attachToWall();
    moulding->setMaterial(new RenderMaterial);
    // Nodes of a rapidxml document live in its memory pool, so this must outlive the element used
    // below.
    rapidxml::xml_document<> out;
    rapidxml::xml_node<>* element = moulding->saveXml(out);
    std::vector<std::string> attributes;
    for (auto* a = element->first_attribute(); a; a = a->next_attribute())
        attributes.emplace_back(a->name());
    // Comparing whole vectors pins the order of the attributes as well as their names.
    EXPECT_EQ(attributes, (std::vector<std::string>{"saveId", "zOffset", "layerId", "attachFace", "relyEdge", "length",
                                                    "localPos", "attachEntity", "height", "rotate", "castShadow",
                                                    "headAngle0", "headAngle1"}));
    rapidxml::xml_node<>* shape = element->first_node();
    ASSERT_NE(shape, nullptr);
    EXPECT_STREQ(shape->name(), "shape");
    EXPECT_STREQ(shape->first_node()->name(), "BezierCurveLine2d");
    EXPECT_EQ(shape->first_node()->next_sibling(), nullptr);
    rapidxml::xml_node<>* material = shape->next_sibling();
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->name(), "material");
    EXPECT_STREQ(material->first_node()->name(), "RenderMaterial");
    EXPECT_EQ(material->next_sibling(), nullptr);

    // Loaded back, the profile is the same and still drives the height.
    const std::string text = printElement(element);
    auto* loaded = loadedFromText<HomeDecorateLine>(text);
    rapidxml::xml_document<> again;
    EXPECT_EQ(printElement(loaded->saveXml(again)), text);
    EXPECT_FLOAT_EQ(loaded->getProfileHeight(), 0.08f);
    // New points on the loaded profile must change the height, 20 hundredths being 0.2, so the
    // value is not a number kept from loading.
    replacePoints(loaded->profile(), {new BezierCurvePoint2d(0, 0), new BezierCurvePoint2d(0, 20)});
    EXPECT_FLOAT_EQ(loaded->getProfileHeight(), 0.2f);
    loaded->destroy();
}

// Missing or foreign parts give an empty profile and a new material, never a null one.
TEST_F(HomeDecorateLineTest, LoadingWithoutProfileOrMaterialGivesUsableParts)
{
    // In turn: no children, empty wrappers, wrappers holding the wrong type, and the right types
    // without their wrappers. The last shows that parts are looked for only inside shape and
    // material.
    const char* elements[] = {
        "<HomeDecorateLine/>",
        "<HomeDecorateLine><shape/><material/></HomeDecorateLine>",
        "<HomeDecorateLine><shape><HomeWall/></shape><material><HomeWall/></material></HomeDecorateLine>",
        "<HomeDecorateLine><BezierCurveLine2d/><RenderMaterial/></HomeDecorateLine>",
    };
    for (const char* text : elements) {
        SCOPED_TRACE(text);
        auto* loaded = loadedFromText<HomeDecorateLine>(text);
        ASSERT_NE(loaded->profile(), nullptr);
        ASSERT_NE(loaded->material(), nullptr);
        EXPECT_EQ(loaded->material()->orginalName(), QStringLiteral("decorate_line"));
        EXPECT_FLOAT_EQ(loaded->getProfileHeight(), 0);
        rapidxml::xml_document<> out;
        // Saving writes the replacement parts out in their wrappers, with an empty points list.
        EXPECT_NE(printElement(loaded->saveXml(out)).find("<shape><BezierCurveLine2d><points/></BezierCurveLine2d>"
                                                          "</shape><material><RenderMaterial"),
                  std::string::npos);
        loaded->destroy();
    }
}

// Without a carrier there is no face: the face-frame queries answer the ground plane at
// the origin and the moulding hides in 3D, whether the carrier was destroyed or never
// answered with a box.
TEST_F(HomeDecorateLineTest, AMouldingWhoseCarrierIsGoneHidesAndStaysSafe)
{
    attachToWall();
    ASSERT_TRUE(moulding->isVisible(true));
    wall->destroy();

    EXPECT_EQ(moulding->attachEntity(), nullptr);
    EXPECT_FALSE(moulding->isVisible(true));
    IResizableInPlaneEntity* face = inPlane(moulding.get());
    expectNear3(face->planeOrigin(), {0, 0, 0});
    expectNear3(face->planeXAxis(), {1, 0, 0});
    expectNear3(face->plane().normal, {0, 0, 1});
    // Resizing needs no carrier: the length is still stored.
    face->setSizeInPlane(1, 1);
    EXPECT_FLOAT_EQ(moulding->length(), 1);

    auto* pillar = new HomePillar;
    auto* onPillar = new HomeDecorateLine(skirting());
    // This carrier is alive but gives no box, so the same fallback origin is expected.
    onPillar->setAttachEntity(pillar, 0);
    expectNear3(inPlane(onPillar)->planeOrigin(), {0, 0, 0});
    onPillar->destroy();
    pillar->destroy();
}

TEST_F(HomeDecorateLineTest, FollowsACeilingFace)
{
    auto* ceiling = new HomeCeiling;
    ceiling->createShape(0);
    ceiling->setVector3Field("size", Ogre::Vector3(2, 1, 0.3f), true);
    // The expected origin stays at z = 2.5 despite the 0.3 thickness, so the position marks the
    // ceiling's underside, which is face 5.
    ceiling->setPosition3d(Ogre::Vector3(0, 0, 2.5f));
    moulding = new HomeDecorateLine(skirting());
    moulding->setAttachEntity(ceiling, 5);
    GeometryCounter counter;
    // Connected after the set-up, so only the move below is counted.
    moulding->geometryChanged.connect(&counter, &GeometryCounter::onChanged);

    ceiling->setPosition(Vector2(1, 0));

    EXPECT_EQ(counter.count, 1);
    expectNear3(inPlane(moulding.get())->plane().normal, {0, 0, -1});
    EXPECT_NEAR(inPlane(moulding.get())->planeOrigin().z, 2.5f, 1e-5f);
    // The ceiling is not held by the fixture, so the test ends it here; the moulding stays for
    // TearDown.
    ceiling->destroy();
    EXPECT_FALSE(moulding->isVisible(true));
}
