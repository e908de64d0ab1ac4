/*
 * Checks the background grid line by line: its extent, spacing, colours and pens, and that the
 * view's scene rect matches it.
 */
#include "PlanFixture.h"

#include <QGraphicsLineItem>

TEST_F(PlanFixture, GridHas61LinesEachWayWithLighterAxes)
{
    int vertical = 0;
    int horizontal = 0;
    int axes = 0;
    EXPECT_EQ(scene()->grid()->zValue(), -100);
    for (QGraphicsItem* item : scene()->grid()->childItems()) {
        auto* line = dynamic_cast<QGraphicsLineItem*>(item);
        ASSERT_TRUE(line);
        const QLineF l = line->line();
        if (l.x1() == l.x2()) {
            ++vertical;
            EXPECT_EQ(l.y1(), -1050);
            EXPECT_EQ(l.y2(), 3150);
        } else {
            ++horizontal;
            EXPECT_EQ(l.x1(), -1050);
            EXPECT_EQ(l.x2(), 3150);
        }
        // Lines sit half a unit off the multiples of 70, so the axis in each direction is the line
        // at 0.5, not at 0.
        const bool axis = (l.x1() == l.x2() ? l.x1() : l.y1()) == 0.5;
        axes += axis ? 1 : 0;
        EXPECT_EQ(line->pen().color(), axis ? QColor(200, 200, 200) : QColor(70, 70, 70));
        // Qt draws a pen of width 0 one pixel wide at any zoom.
        EXPECT_EQ(line->pen().widthF(), 0.0);
        EXPECT_EQ(std::fmod(std::abs((l.x1() == l.x2() ? l.x1() : l.y1()) - 0.5), 70.0), 0.0);
    }
    // 4200 units at 70 apart make 60 gaps, hence 61 lines.
    EXPECT_EQ(vertical, 61);
    EXPECT_EQ(horizontal, 61);
    EXPECT_EQ(axes, 2);
    EXPECT_EQ(QHomeScene2D::gridSceneRect(), QRectF(-1050, -1050, 4200, 4200));
    EXPECT_EQ(view()->sceneRect(), QHomeScene2D::gridSceneRect());
    EXPECT_EQ(scene()->backgroundBrush().color(), QColor(40, 40, 43));
}
