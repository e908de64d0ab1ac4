/*
 * Edits objects and pillars through their 2D property widgets and reads an area's, checking both
 * directions: boxes show millimetres, while positions and pillar sizes are stored in metres and an
 * object's size as a scale of its symbol. A test adds an entity, opens its widget with show, sets
 * boxes on the form, then reads the entity and the command history. Edits close together in time
 * merge into one undo step, so tests that count steps depend on the fixture's clock.
 */
#include "PropertyWidgetFixture.h"

#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "ui/properties2d/QAreaProperties.h"
#include "ui/properties2d/QObjectProperties.h"
#include "ui/properties2d/QPillarProperties.h"
#include "ui_QAreaProperties.h"
#include "ui_QObjectProperties.h"
#include "ui_QPillarProperties.h"

#include <QLabel>

namespace {

class ObjectPillarAreaPropertiesTest : public PropertyWidgetFixture
{
protected:
    // The symbol's size is in the unit of the boxes: {2000, 1000} reads 2000.0 by 1000.0 at scale
    // 1.
    HomeObject* object(const Vector2& symbolSize)
    {
        auto* object = entities.add(new HomeObject);
        object->setSymbolSize(symbolSize);
        return object;
    }
};

TEST_F(ObjectPillarAreaPropertiesTest, ObjectSizeIsItsSymbolTimesItsScale)
{
    HomeObject* sofa = object({2000, 1000});
    auto* widget = show<QObjectProperties>(sofa);
    EXPECT_EQ(widget->form()->_spWidth->text(), QStringLiteral("2000.0"));
    EXPECT_EQ(widget->form()->_spHeight->text(), QStringLiteral("1000.0"));

    // 3000 / 2000 gives 1.5 for x, and y keeps its scale. The next edit gives 500 / 1000 = 0.5 for
    // y while x stays at 1.5.
    widget->form()->_spWidth->setValue(3000);
    EXPECT_FLOAT_EQ(sofa->getScale2d().x, 1.5f);
    EXPECT_FLOAT_EQ(sofa->getScale2d().y, 1.0f);
    EXPECT_EQ(widget->form()->_spHeight->value(), 1000);

    widget->form()->_spHeight->setValue(500);
    EXPECT_FLOAT_EQ(sofa->getScale2d().x, 1.5f);
    EXPECT_FLOAT_EQ(sofa->getScale2d().y, 0.5f);
}

// A custom model stretches the symbol's footprint by its own scale; the box shows that size,
// and entering it again leaves the object as it was.
TEST_F(ObjectPillarAreaPropertiesTest, EnteringTheShownSizeOfACustomModelChangesNothing)
{
    HomeObject* cabinet = object({2000, 1000});
    cabinet->setVector3Field("customModelScale", Ogre::Vector3(2, 1, 1), true);
    auto* widget = show<QObjectProperties>(cabinet);
    EXPECT_EQ(widget->form()->_spWidth->text(), QStringLiteral("4000.0"));
    // Goes by way of 4001 because a Qt number box sends no change signal when set to the value it
    // already holds. Coming back, 4000 / (2000 * 2) is 1; leaving out the model's own scale would
    // store 2.
    widget->form()->_spWidth->setValue(4001);
    widget->form()->_spWidth->setValue(4000);
    EXPECT_FLOAT_EQ(cabinet->getScale2d().x, 1);
    EXPECT_FLOAT_EQ(cabinet->size().x, 4);
}

TEST_F(ObjectPillarAreaPropertiesTest, SizeEditsWithinTwoSecondsUndoAsOneStep)
{
    HomeObject* sofa = object({2000, 1000});
    auto* widget = show<QObjectProperties>(sofa);
    widget->form()->_spWidth->setValue(3000);
    // One second passes between edits, and they alternate between the two boxes, so merging must
    // work across width and height.
    advanceClock(1);
    widget->form()->_spHeight->setValue(2000);
    advanceClock(1);
    widget->form()->_spWidth->setValue(4000);
    EXPECT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_FLOAT_EQ(sofa->getScale2d().x, 1);
    EXPECT_FLOAT_EQ(sofa->getScale2d().y, 1);
}

// A side of the symbol without size has no scale that gives it a length.
TEST_F(ObjectPillarAreaPropertiesTest, ASideOfASymbolWithoutSizeCannotBeResized)
{
    HomeObject* line = object({2000, 0});
    auto* widget = show<QObjectProperties>(line);
    // 800 / 0 would be an infinite scale, so the edit is dropped without an undo step. The other
    // side still works: 1000 / 2000 = 0.5.
    widget->form()->_spHeight->setValue(800);
    EXPECT_FLOAT_EQ(line->getScale2d().y, 1);
    EXPECT_EQ(commands.undoCount(), 0);

    widget->form()->_spWidth->setValue(1000);
    EXPECT_FLOAT_EQ(line->getScale2d().x, 0.5f);
    EXPECT_EQ(commands.undoCount(), 1);
    EXPECT_EQ(savedFields(line).find("inf"), std::string::npos);
}

TEST_F(ObjectPillarAreaPropertiesTest, EditingOneCoordinateKeepsTheOtherEvenBelowZero)
{
    HomeObject* chair = object({500, 500});
    // The third number is the elevation, which a 2D position edit must leave alone.
    chair->setPosition3d({-1.5f, 2, 0.4f});
    auto* objectWidget = show<QObjectProperties>(chair);
    EXPECT_EQ(objectWidget->form()->_spPositionX->text(), QStringLiteral("-1500.0"));
    objectWidget->form()->_spPositionY->setValue(-3000);
    EXPECT_FLOAT_EQ(chair->getPosition2d().x, -1.5f);
    EXPECT_FLOAT_EQ(chair->getPosition2d().y, -3);
    EXPECT_FLOAT_EQ(chair->getElevation(), 0.4f);

    auto* pillar = entities.add(new HomePillar);
    pillar->setPosition({-0.75f, 1});
    auto* pillarWidget = show<QPillarProperties>(pillar);
    EXPECT_EQ(pillarWidget->form()->_spPositionX->text(), QStringLiteral("-750.0"));
    pillarWidget->form()->_spPositionY->setValue(2500);
    EXPECT_FLOAT_EQ(pillar->position().x, -0.75f);
    EXPECT_FLOAT_EQ(pillar->position().y, 2.5f);
    // The lowest value the box takes, stored as -99.999 m without being cut off at zero.
    pillarWidget->form()->_spPositionX->setValue(-99999);
    EXPECT_FLOAT_EQ(pillar->position().x, -99.999f);
}

TEST_F(ObjectPillarAreaPropertiesTest, RotationIsStoredWithinAFullTurn)
{
    HomeObject* table = object({1000, 1000});
    auto* widget = show<QObjectProperties>(table);
    widget->form()->_spRotate->setValue(90);
    EXPECT_FLOAT_EQ(table->rotation(), 90);
    // The box accepts 360, but a full turn is stored as 0 and the box is then set to match.
    widget->form()->_spRotate->setValue(360);
    EXPECT_FLOAT_EQ(table->rotation(), 0);
    EXPECT_EQ(widget->form()->_spRotate->value(), 0) << "shown as stored";
}

TEST_F(ObjectPillarAreaPropertiesTest, PillarSizeIsStoredAsGivenEvenZero)
{
    auto* pillar = entities.add(new HomePillar);
    auto* widget = show<QPillarProperties>(pillar);
    EXPECT_EQ(widget->form()->_spWidth->text(), QStringLiteral("400.0"));
    // A pillar stores its size directly, with no division by a symbol's side, so zero is a valid
    // entry here.
    widget->form()->_spWidth->setValue(0);
    EXPECT_FLOAT_EQ(pillar->size().x, 0);
    EXPECT_FLOAT_EQ(pillar->size().y, 0.4f);
    widget->form()->_spHeight->setValue(0);
    EXPECT_FLOAT_EQ(pillar->size().y, 0);
    // The clock did not move between the two edits, so they merged and one undo brings back both
    // sides.
    EXPECT_EQ(commands.undoCount(), 1);
    commands.undo();
    EXPECT_FLOAT_EQ(pillar->size().x, 0.4f);
    EXPECT_FLOAT_EQ(pillar->size().y, 0.4f);
}

TEST_F(ObjectPillarAreaPropertiesTest, AreaShowsSquareMetresToOneDecimal)
{
    HomeArea* area = entities.area({Vector2(0, 0), Vector2(4, 0), Vector2(4, 3.115f), Vector2(0, 3.115f)});
    // 4 x 3.115 is 12.46, which rounds to the 12.5 shown. Checked first, so that a wrong area is
    // not taken for wrong rounding.
    ASSERT_NEAR(area->getArea(), 12.46f, 1e-4f);
    auto* widget = show<QAreaProperties>(area);
    EXPECT_EQ(widget->form()->_lbArea->text(), QStringLiteral("12.5"));
    EXPECT_EQ(widget->form()->_lbArea_2->text(), QStringLiteral("平方米"));
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("区域属性"));
}

TEST_F(ObjectPillarAreaPropertiesTest, PositionBoxesReachBelowZero)
{
    // The cast is unchecked, so 4 must be the id whose widget is a QObjectProperties. No entity is
    // shown: the ranges belong to the form itself.
    auto* o = static_cast<QObjectProperties*>(panel->widgetFor(4))->form();
    EXPECT_EQ(o->_spPositionX->minimum(), -99999);
    EXPECT_EQ(o->_spPositionY->maximum(), 99999);
    EXPECT_EQ(o->_spWidth->minimum(), 0);
    EXPECT_EQ(o->_spRotate->maximum(), 360);
}

} // namespace
