/*
 * Checks a ceiling on its own, without a document: its box in plan and in space, edits through the
 * interfaces it offers, and its saved form. Most tests start from one ceiling of 2 by 0.5 by 0.3
 * with its underside at 2.75, and the loading tests start from XML text. Plan edits change x, y
 * and rotation and must leave height and elevation alone. The tests destroy their ceilings
 * themselves, as nothing else owns them here.
 */
#include "document/DocumentFixture.h"
#include "document/DocumentTestSupport.h"
#include "document/RoomTestSupport.h"
#include "document/WallTestSupport.h"

#include "document/contents/HomeCeiling.h"
#include "document/contents/HomeCeilingShape.h"
#include "document/materials/RenderMaterial.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A ceiling as the shell's ceiling creator makes it.
HomeCeiling* shellCeiling()
{
    // The size holds width, depth and height, and z of the position is the underside, not the
    // middle. The size is set silently, before anyone could be connected.
    auto* ceiling = new HomeCeiling;
    ceiling->createShape(0);
    ceiling->setVector3Field("size", Ogre::Vector3(2, 0.5f, 0.3f), true);
    ceiling->setPosition3d(Ogre::Vector3(0, 0, 2.75f));
    return ceiling;
}

// The cast is unchecked, so the id must belong to the interface named as `I`. A null answer stays
// null.
template <class I> I* as(HomeCeiling* ceiling, int id)
{
    return static_cast<I*>(ceiling->queryInterface(id));
}

} // namespace

TEST(HomeCeilingTest, TheCreatorsCeilingCoversTwoByHalfAMetreFromTwoSeventyFiveUp)
{
    HomeCeiling* ceiling = shellCeiling();
    const Box2d plan = ceiling->bounds().boundingBox();
    // The plan position is the centre: 2 by 0.5 around the origin reaches 1 and 0.25 to either
    // side.
    expectNear(plan.min, {-1, -0.25f});
    expectNear(plan.max, {1, 0.25f});
    EXPECT_EQ(ceiling->hitTest(Vector2(0.9f, 0.2f)), ceiling);
    EXPECT_EQ(ceiling->hitTest(Vector2(1.1f, 0)), nullptr);

    const Box3d box = ceiling->box3d();
    Ogre::Vector3 bottom, top;
    // Face 5 is the underside and face 4 the top; faceFrame writes a point of the face into its
    // second argument. The top is at 2.75 + 0.3 = 3.05.
    box.faceFrame(5, bottom);
    box.faceFrame(4, top);
    EXPECT_NEAR(bottom.z, 2.75f, 1e-5f);
    EXPECT_NEAR(top.z, 3.05f, 1e-5f);
    EXPECT_EQ(ceiling->selectionBit(), 2048);
    EXPECT_EQ(ceiling->layerId(), 3);
    EXPECT_EQ(ceiling->getShape()->typeId(), 18);
    EXPECT_EQ(ceiling->material()->orginalName(), QStringLiteral("ceiling"));
    ceiling->destroy();
}

TEST(HomeCeilingTest, PlanEditsKeepHeightAndElevation)
{
    HomeCeiling* ceiling = shellCeiling();
    GeometryCounter geometry;
    FieldChangeRecorder fields;
    ceiling->geometryChanged.connect(&geometry, &GeometryCounter::onChanged);
    ceiling->fieldChanged.connect(&fields, &FieldChangeRecorder::onChanged);
    auto* resizable = as<IResizableEntity>(ceiling, ResizableEntityId);
    // Moving and resizing are answered by the same object, so one pointer serves for both below.
    ASSERT_EQ(resizable, as<IResizableEntity>(ceiling, MovableEntityId));

    resizable->setSize(Vector2(3, 1));
    resizable->setPosition(Vector2(1, 1));
    // 450 degrees are a full turn and a quarter. The value is kept as given and not brought down
    // to 90.
    as<IRotatableEntity>(ceiling, RotatableEntityId)->setRotation(450);

    EXPECT_EQ(geometry.count, 3);
    // The three plan edits announce geometry alone; setting the 3D position below announces the
    // field "position" as well.
    EXPECT_EQ(fields.count, 0);
    EXPECT_FLOAT_EQ(ceiling->height(), 0.3f);
    EXPECT_FLOAT_EQ(ceiling->position3d().z, 2.75f);
    EXPECT_EQ(resizable->size(), Vector2(3, 1));
    EXPECT_EQ(resizable->position(), Vector2(1, 1));
    EXPECT_FLOAT_EQ(ceiling->rotation(), 450);
    EXPECT_EQ(resizable->resizeMode(), 2);

    as<IMovable3DEntity>(ceiling, Movable3DEntityId)->setPosition3d(Ogre::Vector3(0, 0, 2));
    EXPECT_EQ(fields.count, 1);
    EXPECT_EQ(fields.lastName, "position");
    EXPECT_EQ(geometry.count, 4);
    ceiling->destroy();
}

TEST(HomeCeilingTest, ATurnedCeilingRunsAlongPlanY)
{
    HomeCeiling* ceiling = shellCeiling();
    // A quarter turn swaps the extents in plan, so the box becomes 0.5 wide in x and 2 in y.
    ceiling->setRotation(90);
    expectNear(ceiling->widthAxis(), {0, 1});
    const Box2d plan = ceiling->bounds().boundingBox();
    EXPECT_NEAR(plan.max.x - plan.min.x, 0.5f, 1e-5f);
    EXPECT_NEAR(plan.max.y - plan.min.y, 2.0f, 1e-5f);
    // Face 0 (+x of the box) now looks along plan +y.
    Ogre::Vector3 origin;
    // The returned rotation turns +z into the outward normal of the face, which is how the
    // direction of face 0 is read.
    const Ogre::Quaternion face = ceiling->box3d().faceFrame(0, origin);
    const Ogre::Vector3 normal = face * Ogre::Vector3::UNIT_Z;
    EXPECT_NEAR(normal.x, 0, 1e-5f);
    EXPECT_NEAR(normal.y, 1, 1e-5f);
    ceiling->destroy();
}

TEST(HomeCeilingTest, OnlyShapeKindZeroMakesAShape)
{
    HomeCeiling* ceiling = shellCeiling();
    HomeCeilingShapeBase* shape = ceiling->getShape();
    EXPECT_EQ(shape->ceiling, ceiling);
    // Another kind makes nothing and must leave the existing shape in place, here the very same
    // pointer.
    ceiling->createShape(1);
    EXPECT_EQ(ceiling->getShape(), shape);
    // Null is the answer for an interface the ceiling does not offer, so callers can ask by id
    // before they use it.
    for (int id : {3, 4, 6, 7, 8, 9, 11})
        EXPECT_EQ(ceiling->queryInterface(id), nullptr) << id;
    ceiling->destroy();
}

TEST(HomeCeilingTest, SavesAnEmptyShapeElementThenItsMaterials)
{
    HomeCeiling* ceiling = shellCeiling();
    rapidxml::xml_document<> document;
    rapidxml::xml_node<>* element = ceiling->saveXml(document);

    // The order matters: the shape comes first, with no attributes or children, then the materials
    // with their one entry, and nothing after them.
    rapidxml::xml_node<>* shape = element->first_node();
    ASSERT_NE(shape, nullptr);
    EXPECT_STREQ(shape->name(), "HomeCeilingRectangleShape");
    EXPECT_EQ(shape->first_attribute(), nullptr);
    EXPECT_EQ(shape->first_node(), nullptr);
    rapidxml::xml_node<>* materials = shape->next_sibling();
    ASSERT_NE(materials, nullptr);
    EXPECT_STREQ(materials->name(), "materials");
    EXPECT_STREQ(materials->first_node()->name(), "RenderMaterial");
    EXPECT_EQ(materials->first_node()->next_sibling(), nullptr);
    EXPECT_EQ(materials->next_sibling(), nullptr);
    ceiling->destroy();
}

// Whatever stands where the shape belongs, a loaded ceiling has its rectangle, so the next
// save writes the same form as a ceiling that was never saved.
TEST(HomeCeilingTest, ACeilingLoadedWithoutAValidShapeGetsARectangle)
{
    // The inputs are: no children, materials without a shape, another entity in the shape's place,
    // an unknown name, and text in front of a valid shape.
    const char* elements[] = {
        "<HomeCeiling size=\"1,1,0.2\"/>",
        "<HomeCeiling size=\"1,1,0.2\"><materials><RenderMaterial orginalName=\"x\"/></materials></HomeCeiling>",
        "<HomeCeiling size=\"1,1,0.2\"><HomeWall/><materials/></HomeCeiling>",
        "<HomeCeiling size=\"1,1,0.2\"><NoSuchShape/></HomeCeiling>",
        "<HomeCeiling size=\"1,1,0.2\">text<HomeCeilingRectangleShape/></HomeCeiling>",
    };
    for (const char* text : elements) {
        SCOPED_TRACE(text);
        auto* ceiling = loadedFromText<HomeCeiling>(text);

        ASSERT_NE(ceiling->getShape(), nullptr);
        EXPECT_EQ(ceiling->getShape()->typeId(), 18);
        rapidxml::xml_document<> out;
        const std::string saved = printElement(ceiling->saveXml(out));
        // The leading ">" ties the shape to the end of the ceiling's own start tag, so nothing may
        // stand before it. A material is expected too, even for the inputs that had none.
        EXPECT_NE(saved.find("><HomeCeilingRectangleShape/><materials><RenderMaterial"), std::string::npos) << saved;
        ceiling->destroy();
    }
}

TEST(HomeCeilingTest, LoadingFillsTheOneMaterialAndIgnoresFurtherOnes)
{
    auto* ceiling = loadedFromText<HomeCeiling>(
        "<HomeCeiling position=\"1,2,2.5\" rotate=\"30\" size=\"2,1,0.4\"><HomeCeilingRectangleShape/>"
        "<materials><RenderMaterial orginalName=\"ceiling\" uvScale=\"3,3\"/>"
        "<RenderMaterial orginalName=\"other\"/></materials></HomeCeiling>");

    EXPECT_EQ(ceiling->position3d(), Ogre::Vector3(1, 2, 2.5f));
    EXPECT_FLOAT_EQ(ceiling->rotation(), 30);
    EXPECT_FLOAT_EQ(ceiling->height(), 0.4f);
    // The second material must not overwrite the first, or the name would read "other" here.
    EXPECT_EQ(ceiling->material()->orginalName(), QStringLiteral("ceiling"));
    EXPECT_EQ(ceiling->material()->uvScale(), Vector2(3, 3));
    ceiling->destroy();
}
