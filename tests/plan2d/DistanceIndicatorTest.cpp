#include "plan2d/PlanStyle.h"
#include "plan2d/items/QGraphicsArrow.h"
#include "plan2d/items/QGraphicsDistanceIndicator.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>

TEST(DistanceIndicatorTest, LabelIsTheLengthInWholeMillimetres)
{
    struct Case {
        Vector2 from;
        Vector2 to;
        const char* label;
    };
    const Case cases[] = {
        {{0, 0}, {0.7f, 0}, "700"}, {{0, 0}, {0, 0.7f}, "700"}, {{0.3f, 1}, {0.3f, 1.7f}, "700"},
        {{0, 0}, {1.2345f, 0}, "1234"}, {{0, 0}, {0.9999f, 0}, "999"}, {{0, 0}, {3, 4}, "5000"},
        {{2, 2}, {2, -0.4f}, "2400"},
    };
    QGraphicsScene scene;
    for (const Case& c : cases) {
        QGraphicsDistanceIndicator indicator(nullptr, &scene);
        indicator.setPoints(c.from, c.to);
        EXPECT_EQ(indicator.label()->text().toStdString(), c.label) << c.to.x << "," << c.to.y;
    }
}

// Points from a damaged file may lie further apart than an int holds in millimetres.
TEST(DistanceIndicatorTest, LengthsBeyondTheIntRangeShowTheRangesEnd)
{
    EXPECT_EQ(QGraphicsDistanceIndicator::millimetreText(1e30f), QString::number(INT_MAX));
    EXPECT_EQ(QGraphicsDistanceIndicator::millimetreText(-1e30f), QString::number(INT_MIN));
    EXPECT_EQ(QGraphicsDistanceIndicator::millimetreText(std::nanf("")), QStringLiteral("0"));
    QGraphicsScene scene;
    QGraphicsDistanceIndicator indicator(nullptr, &scene);
    indicator.setPoints({-3e37f, 0}, {3e37f, 0});
    EXPECT_EQ(indicator.label()->text(), QString::number(INT_MAX));
}

TEST(DistanceIndicatorTest, IdenticalPointsKeepTheLayout)
{
    QGraphicsScene scene;
    QGraphicsDistanceIndicator indicator(nullptr, &scene);
    indicator.setPoints({0, 0}, {2, 0});
    indicator.setPoints({1, 1}, {1, 1});
    EXPECT_EQ(indicator.label()->text(), QStringLiteral("2000"));
    EXPECT_EQ(indicator.pos(), QPointF(0, 0));
}

TEST(DistanceIndicatorTest, ShortDistancesMoveTheLabelOffTheLine)
{
    QGraphicsScene scene;
    QGraphicsDistanceIndicator indicator(nullptr, &scene);
    indicator.setPoints({0, 0}, {0.4f, 0});
    EXPECT_DOUBLE_EQ(indicator.labelGroup()->pos().y(), 35 + 35);
    EXPECT_DOUBLE_EQ(indicator.arrow1()->pos().y(), 35);
    indicator.setPoints({0, 0}, {0.5f, 0});
    EXPECT_DOUBLE_EQ(indicator.labelGroup()->pos().y(), 35);
}

TEST(DistanceIndicatorTest, LeftwardDirectionsFlipToTheSameScreenSide)
{
    QGraphicsScene scene;
    QGraphicsDistanceIndicator right(nullptr, &scene);
    QGraphicsDistanceIndicator left(nullptr, &scene);
    right.setPoints({0, 0}, {1, 0});
    left.setPoints({1, 0}, {0, 0});
    EXPECT_DOUBLE_EQ(left.rotation(), 180);
    // The dimension line in scene coordinates: both above the measured points.
    const QPointF rightLine = right.mapToScene(right.arrow1()->pos());
    const QPointF leftLine = left.mapToScene(left.arrow1()->pos());
    EXPECT_NEAR(rightLine.y(), 35, 1e-9);
    EXPECT_NEAR(leftLine.y(), 35, 1e-9);
    // The label reads left to right in both: its text x axis points along scene +x.
    for (QGraphicsDistanceIndicator* indicator : {&right, &left}) {
        const QTransform toScene = indicator->label()->sceneTransform();
        EXPECT_GT(toScene.map(QPointF(10, 0)).x(), toScene.map(QPointF(0, 0)).x());
        // Text y grows downwards on screen, which is scene -y in the y-up view.
        EXPECT_LT(toScene.map(QPointF(0, 10)).y(), toScene.map(QPointF(0, 0)).y());
    }
}

TEST(DistanceIndicatorTest, ZeroOffsetGivesTicksAndArrowsOnTheLine)
{
    QGraphicsScene scene;
    QGraphicsDistanceIndicator indicator(nullptr, &scene);
    indicator.setOffset(0);
    indicator.setPoints({0, 0}, {2, 0});
    EXPECT_EQ(indicator.extension1()->line(), QLineF(0, -10, 0, 10));
    EXPECT_EQ(indicator.extension2()->line(), QLineF(140, -10, 140, 10));
    EXPECT_DOUBLE_EQ(indicator.arrow1()->pos().y(), 0);
    EXPECT_DOUBLE_EQ(indicator.arrow2()->pos().y(), 0);
}

TEST(DistanceIndicatorTest, HighlightPutsTheLabelOnAYellowBox)
{
    QGraphicsScene scene;
    QGraphicsDistanceIndicator indicator(nullptr, &scene);
    indicator.setPoints({0, 0}, {2, 0});
    EXPECT_EQ(indicator.label()->pen().color(), QColor(Qt::white));
    indicator.setHighlighted(true);
    ASSERT_NE(indicator.highlight(), nullptr);
    EXPECT_EQ(indicator.highlight()->brush().color(), QColor(255, 255, 100));
    EXPECT_EQ(indicator.label()->pen().color(), QColor(Qt::black));
    EXPECT_EQ(indicator.highlight()->rect().size(), indicator.label()->boundingRect().size());
    indicator.setHighlighted(false);
    EXPECT_EQ(indicator.highlight(), nullptr);
    EXPECT_EQ(indicator.label()->pen().color(), QColor(Qt::white));
}

TEST(ArrowTest, HeadSitsAtTheTip)
{
    QGraphicsScene scene;
    QGraphicsArrow arrow(nullptr, &scene);
    arrow.setColor(Qt::red);
    arrow.setVector({0, 30});
    EXPECT_DOUBLE_EQ(arrow.rotation(), 90);
    EXPECT_EQ(arrow.shaft()->line(), QLineF(0.5, 0.5, 30.5, 0.5));
    EXPECT_EQ(arrow.head1()->line(), QLineF(30.5, 0.5, 20.5, -9.5));
    EXPECT_EQ(arrow.head2()->line(), QLineF(30.5, 0.5, 20.5, 10.5));
    EXPECT_EQ(arrow.head2()->pen(), PlanStyle::pen(Qt::red));
    arrow.setVector({0, 0});
    EXPECT_DOUBLE_EQ(arrow.rotation(), 90) << "a zero vector keeps the rotation";
}
