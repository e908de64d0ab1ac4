/*
 * Checks how walls, doors and windows of the document appear as graphics items, with 70 scene
 * units to one plan unit. The tests change an entity through its setters and then read the
 * geometry of its item, which has to follow without any call to the item itself. An opening's item
 * is a child of its wall's opening group, so its numbers are in the wall's frame: x runs along the
 * wall from its start, and y is measured from the centre line. The last painting test compares
 * pixels instead of numbers.
 */
#include "PlanFixture.h"
#include "PlanItems.h"
#include "PlanSamples.h"

#include "plan2d/items/QWallDoorGraphicsItem.h"
#include "plan2d/items/QWallGraphicsItem.h"
#include "plan2d/items/QWallWndGraphicsItem.h"

#include "support/PictureInk.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <functional>
#include <memory>
#include <vector>

using namespace PlanSamples;

class WallItemTest : public PlanFixture {
protected:
    QWallGraphicsItem* wallItem(HomeWall* wall) { return itemOf<QWallGraphicsItem>(scene(), wall); }
    // Faces 0 and 1 are the long sides and 2 and 3 the caps, so end 0 is the cap at the wall's
    // start and end 1 the one at its end.
    bool capVisible(HomeWall* wall, int end) { return wallItem(wall)->isFaceVisible(2 + end); }
};

// The item sits at the wall's start and is rotated, so the face lines read as for a wall lying
// along x. The wall is 3 long, which gives 3 * 70 = 210.
TEST_F(WallItemTest, WallIsDrawnInItsFrame)
{
    HomeWall* wall = addWall({1, 1}, {1, 4}, 0.2f);
    QWallGraphicsItem* item = wallItem(wall);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->pos(), QPointF(70, 70));
    EXPECT_DOUBLE_EQ(item->rotation(), 90);
    // Face 0 on the right of the direction, 7 units (half the thickness) off the centre line.
    EXPECT_EQ(item->faceLine(0), QLineF(0, -7, 210, -7));
    EXPECT_EQ(item->faceLine(1).y1(), 7);
    EXPECT_TRUE(capVisible(wall, 0));
    EXPECT_TRUE(capVisible(wall, 1));
    EXPECT_FALSE(item->isBodyVisible());

    wall->setPosition2({1, 1}); // zero length: the outline and rotation stay
    EXPECT_DOUBLE_EQ(item->rotation(), 90);
    EXPECT_EQ(item->faceLine(0), QLineF(0, -7, 210, -7));
}

// A cap is hidden or shown by what is joined at that end. The walls meet at (4, 0) and are added
// to the joint one by one, so each step starts from the joints of the step before.
TEST_F(WallItemTest, EndCapsFollowTheJoints)
{
    // An L corner: the cap at the corner hides on both walls.
    HomeWall* a = addWall({0, 0}, {4, 0});
    HomeWall* b = addWall({4, 0}, {4, 3});
    HomeWall::linkWalls(a, HomeWall::End, b, HomeWall::Start);
    EXPECT_TRUE(capVisible(a, 0));
    EXPECT_FALSE(capVisible(a, 1));
    EXPECT_FALSE(capVisible(b, 0));

    // A collinear continuation beside the perpendicular wall keeps the cap.
    HomeWall* c = addWall({4, 0}, {6, 0});
    HomeWall::linkWalls(a, HomeWall::End, c, HomeWall::Start);
    // Setting the end to the place it already has changes no geometry; it makes the wall work out
    // its caps again with the new joint.
    a->setPosition2({4, 0}); // redraw
    EXPECT_TRUE(capVisible(a, 1));

    // Perpendicular walls on both sides hide it again.
    HomeWall* d = addWall({4, 0}, {4, -3});
    HomeWall::linkWalls(a, HomeWall::End, d, HomeWall::Start);
    a->setPosition2({4, 0});
    EXPECT_FALSE(capVisible(a, 1));

    // A free wall always shows both caps.
    HomeWall* e = addWall({0, 0}, {-2, 2});
    // The wall e leaves the start of a at 135 degrees, neither in line nor perpendicular, and
    // keeps its cap although it is joined there.
    HomeWall::linkWalls(a, HomeWall::Start, e, HomeWall::Start);
    e->setPosition2({-2, 2});
    EXPECT_TRUE(capVisible(e, 0));
}

TEST_F(WallItemTest, LoadBearingWallShowsItsBodyAndHidesItsOpenings)
{
    HomeWall* wall = addWall({0, 0}, {5, 0}, 0.2f);
    wall->setOffset(0.1f);
    HomeDoor* door = addDoor(wall, 1);
    QWallGraphicsItem* item = wallItem(wall);
    // The door is already on the wall when it becomes heavy, so an opening item that exists has to
    // be hidden, not just left unmade.
    wall->setHeavy(true);
    EXPECT_TRUE(item->isBodyVisible());
    // The offset of 0.1 moves the centre line to y = 7 and half the thickness is 7, so the body
    // runs from 0 to 14. The length is 5 * 70 = 350.
    EXPECT_EQ(item->bodyRect(), QRectF(0, 0, 350, 14));
    EXPECT_EQ(item->openingGroup()->pos(), QPointF(0, 7));
    EXPECT_FALSE(itemOf(scene(), door)->isVisible());
}

// The openings' parent is made with the first opening; it must still sit at the wall's
// offset, whether the offset came before that opening or after it.
TEST_F(WallItemTest, OpeningsFollowTheWallOffsetSetBeforeOrAfterTheFirstOpening)
{
    HomeWall* before = addWall({0, 0}, {5, 0}, 0.2f);
    before->setOffset(0.1f);
    addDoor(before, 1);
    EXPECT_EQ(wallItem(before)->openingGroup()->pos(), QPointF(0, 7));

    // Here the group exists before the offset changes and has to be moved: -0.05 * 70 = -3.5.
    HomeWall* after = addWall({0, 2}, {5, 2}, 0.2f);
    addDoor(after, 1);
    after->setOffset(-0.05f);
    EXPECT_EQ(wallItem(after)->openingGroup()->pos(), QPointF(0, -3.5));
}

TEST_F(WallItemTest, OpeningBlanksTheWallAndFollowsIt)
{
    HomeWall* wall = addWall({0, 0}, {5, 0}, 0.2f);
    HomeWindow* window = addWindow(wall, 1, 1);
    auto* item = itemOf<QWallWndGraphicsItem>(scene(), window);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parentItem(), wallItem(wall)->openingGroup());
    EXPECT_EQ(item->pos(), QPointF(70, 0));
    // The gap is as long as the window, 70, and reaches 3 units past each face: the faces lie at
    // -7 and 7, the gap runs from -10 to 10. Filled with the background colour, it covers the
    // wall's lines behind the opening.
    EXPECT_EQ(item->gap().rect, QRectF(0, -10, 70, 20));
    EXPECT_EQ(item->jamb1().pos, QPointF(70, 0));
    EXPECT_EQ(item->gap().brush.color(), PlanStyle::backgroundColor());

    // Moving it to another wall replaces the item.
    HomeWall* other = addWall({0, 2}, {5, 2});
    // Detaching removes the item at once and attaching makes one under the new wall's group, so
    // the pointer held in item must not be used from here on.
    window->detachFromWall();
    EXPECT_TRUE(itemsOf(scene(), window).empty());
    other->addAttachment(window);
    ASSERT_NE(itemOf(scene(), window), nullptr);
    EXPECT_EQ(itemOf(scene(), window)->parentItem(), wallItem(other)->openingGroup());
}

// The sashes share the width of 70 as two halves of 35, one on either side of the centre line. An
// offset moves them out of the wall, and side pieces then close the space between the wall and the
// sashes.
TEST_F(WallItemTest, WindowSashesStandAtTheBayDepth)
{
    HomeWall* wall = addWall({0, 0}, {5, 0}, 0.2f);
    HomeWindow* window = addWindow(wall, 1, 1);
    auto* item = itemOf<QWallWndGraphicsItem>(scene(), window);
    EXPECT_FALSE(item->side0().visible);
    EXPECT_EQ(item->sash0().rect, QRectF(0, -3.5, 35, 3.5));
    EXPECT_EQ(item->sash1().rect, QRectF(35, 0, 35, 3.5));

    window->setScalarField("offset", 0.5f);
    EXPECT_EQ(item->sash0().pos, QPointF(0, 35));
    EXPECT_TRUE(item->side0().visible);
    // The side starts at the face, y = 7, and ends at the outer edge of the sash, 35 + 3.5 = 38.5,
    // so it is 31.5 high. With the negative offset it runs from -38.5 to the other face at -7.
    EXPECT_EQ(item->side0().rect, QRectF(-3.5, 7, 3.5, 35 - 7 + 3.5));
    window->setScalarField("offset", -0.5f);
    EXPECT_EQ(item->side1().rect, QRectF(70, -38.5, 3.5, 3.5 - 7 + 35));
}

TEST_F(WallItemTest, DoorPartsFollowItsType)
{
    HomeWall* wall = addWall({0, 0}, {5, 0}, 0.2f);
    HomeDoor* door = addDoor(wall, 1, 1);
    auto* item = itemOf<QWallDoorGraphicsItem>(scene(), door);
    ASSERT_NE(item, nullptr);

    // Angles are in Qt's sixteenths of a degree, so 1440 is 90 degrees and 4320 is 270. A start of
    // -1 marks a door without arcs, whose angle is not compared.
    struct Case {
        int doorType;
        int openType;
        bool leaf1, arc0, arc1;
        QRectF leaf0;
        int arc0Start;
    };
    // In the rows of type 0 the leaf is 70 long and stands at x = 0 or at 70 - 3.5 = 66.5, on the
    // negative or the positive side of the wall. Type 1 has two leaves, and the first is 35 long.
    // Type 3 has one leaf lying 1 unit clear of the face: from 7 + 1 = 8 on one side, and from -7
    // - 1 - 3.5 = -11.5 on the other.
    const Case cases[] = {
        {0, 0, false, true, false, {66.5, -70, 3.5, 70}, 1440},
        {0, 1, false, true, false, {0, -70, 3.5, 70}, 0},
        {0, 2, false, true, false, {66.5, 0, 3.5, 70}, 2880},
        {0, 3, false, true, false, {0, 0, 3.5, 70}, 4320},
        {1, 0, true, true, true, {66.5, -35, 3.5, 35}, 1440},
        {1, 1, true, true, true, {66.5, -35, 3.5, 35}, 1440},
        {1, 3, true, true, true, {66.5, 0, 3.5, 35}, 2880},
        {2, 0, true, false, false, {0, -3.5, 35, 3.5}, -1},
        {3, 0, false, false, false, {0, -7 - 1 - 3.5, 70, 3.5}, -1},
        {3, 2, false, false, false, {0, 8, 70, 3.5}, -1},
    };
    // One door goes through all the cases, so a part shown for one type must be hidden again for
    // the next. The item is fetched once, which relies on type changes updating it in place.
    for (const Case& c : cases) {
        door->setDoorType(c.doorType);
        door->setOpenType(c.openType);
        SCOPED_TRACE(testing::Message() << "door " << c.doorType << " open " << c.openType);
        EXPECT_TRUE(item->leaf0().visible);
        EXPECT_EQ(item->leaf1().visible, c.leaf1);
        EXPECT_EQ(item->arc0().visible, c.arc0);
        EXPECT_EQ(item->arc1().visible, c.arc1);
        EXPECT_EQ(item->leaf0().rect, c.leaf0);
        if (c.arc0Start >= 0) {
            EXPECT_EQ(item->arc0().startAngle, c.arc0Start);
        }
    }

    door->setDoorType(0);
    door->setOpenType(0);
    EXPECT_EQ(item->arc0().pos, QPointF(70.5, 0.5)) << "hinge at the far end";
    // The rectangle is centred on the arc's position and its radius is the door's width, 70. From
    // 90 degrees, straight up, the arc starts at the free end of the leaf, which stands at the
    // same jamb.
    EXPECT_EQ(item->arc0().rect, QRectF(-70, -70, 140, 140));
}

// An opening paints each part as Qt's rectangle and ellipse items paint theirs: the same
// picture as child items of the same rectangles, places, angles, pens and brushes would give,
// for every kind of door and for a bay window.
TEST_F(WallItemTest, OpeningsPaintTheirPartsAsQtsShapeItemsDo)
{
    HomeWall* wall = addWall({0, 0}, {5, 0}, 0.2f);
    HomeDoor* door = addDoor(wall, 1, 1);
    HomeWindow* window = addWindow(wall, 3, 1);
    window->setScalarField("offset", 0.5f);
    auto* doorItem = itemOf<QWallDoorGraphicsItem>(scene(), door);
    auto* windowItem = itemOf<QWallWndGraphicsItem>(scene(), window);
    ASSERT_NE(doorItem, nullptr);
    ASSERT_NE(windowItem, nullptr);
    // The default option has no selected state, so Qt's items add no selection outline that the
    // opening would lack.
    const QStyleOptionGraphicsItem option;
    const auto picture = [](const std::function<void(QPainter&)>& paint) {
        // Parts reach to both sides of the origin, so it is put in the middle of the image. The
        // furthest arc circle ends near 140, inside the 150 units left on each side.
        QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(150, 150);
        paint(painter);
        return image;
    };
    const auto byQtItems = [&](const std::vector<OpeningPart>& parts) {
        return picture([&](QPainter& painter) {
            for (const OpeningPart& part : parts) {
                // The scene never paints an item without area.
                if (!part.visible || part.rect.isEmpty())
                    continue;
                std::unique_ptr<QAbstractGraphicsShapeItem> item;
                // A span of zero marks a rectangle; with any other span the part is a piece of an
                // ellipse.
                if (part.spanAngle == 0) {
                    item = std::make_unique<QGraphicsRectItem>(part.rect);
                } else {
                    auto ellipse = std::make_unique<QGraphicsEllipseItem>(part.rect);
                    ellipse->setStartAngle(part.startAngle);
                    ellipse->setSpanAngle(part.spanAngle);
                    item = std::move(ellipse);
                }
                item->setPen(part.pen);
                item->setBrush(part.brush);
                painter.save();
                // An item's paint works in its own coordinates and leaves its position to the
                // scene, so the position is applied here. Save and restore keep the shifts from
                // adding up from part to part.
                painter.translate(part.pos);
                item->paint(&painter, &option, nullptr);
                painter.restore();
            }
        });
    };
    const auto check = [&](QWallAttachmentItem* item, const std::vector<OpeningPart>& parts) {
        const QImage painted = picture([&](QPainter& painter) { item->paint(&painter, &option, nullptr); });
        // Two empty images would be equal, so the item must have painted something before the
        // comparison counts.
        EXPECT_TRUE(hasInk(painted, painted.rect()));
        EXPECT_TRUE(painted == byQtItems(parts)) << "the part pictures differ";
    };
    // All 16 pairs are painted, including those without a row of expected numbers in the test of
    // the parts.
    for (int doorType = 0; doorType < 4; ++doorType) {
        for (int openType : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "door " << doorType << " open " << openType);
            door->setDoorType(doorType);
            door->setOpenType(openType);
            // The order is the painting order: the gap comes first because it would blank whatever
            // was drawn before it.
            check(doorItem, {doorItem->gap(), doorItem->jamb0(), doorItem->jamb1(), doorItem->leaf0(), doorItem->arc0(),
                             doorItem->leaf1(), doorItem->arc1()});
        }
    }
    SCOPED_TRACE("bay window");
    check(windowItem, {windowItem->gap(), windowItem->jamb0(), windowItem->jamb1(), windowItem->sash0(),
                       windowItem->sash1(), windowItem->side0(), windowItem->side1()});
}
