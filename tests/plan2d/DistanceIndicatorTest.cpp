#include "plan2d/PlanStyle.h"
#include "plan2d/items/QGraphicsArrow.h"
#include "plan2d/items/QGraphicsDistanceIndicator.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

TEST(DistanceIndicatorTest, LabelIsTheLengthToTheNearestMillimetre)
{
    struct Case {
        Vector2 from;
        Vector2 to;
        const char* label;
    };
    const Case cases[] = {
        {{0, 0}, {0.7f, 0}, "700"}, {{0, 0}, {0, 0.7f}, "700"}, {{0.3f, 1}, {0.3f, 1.7f}, "700"},
        {{0, 0}, {1.2344f, 0}, "1234"}, {{0, 0}, {1.2346f, 0}, "1235"}, {{0, 0}, {0.9999f, 0}, "1000"},
        {{0, 0}, {3, 4}, "5000"}, {{2, 2}, {2, -0.4f}, "2400"},
        // A hair short of a whole millimetre, as a 1,800 mm bed moved to x = 1.3 m measures.
        {{1.3f - 0.9f, 0}, {1.3f + 0.9f, 0}, "1800"},
    };
    QGraphicsScene scene;
    for (const Case& c : cases) {
        QGraphicsDistanceIndicator indicator(nullptr, &scene);
        indicator.setPoints(c.from, c.to);
        EXPECT_EQ(indicator.text().toStdString(), c.label) << c.to.x << "," << c.to.y;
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
    EXPECT_EQ(indicator.text(), QString::number(INT_MAX));
}

TEST(DistanceIndicatorTest, IdenticalPointsKeepTheLayout)
{
    QGraphicsScene scene;
    QGraphicsDistanceIndicator indicator(nullptr, &scene);
    indicator.setPoints({0, 0}, {2, 0});
    indicator.setPoints({1, 1}, {1, 1});
    EXPECT_EQ(indicator.text(), QStringLiteral("2000"));
    EXPECT_EQ(indicator.pos(), QPointF(0, 0));
}

TEST(DistanceIndicatorTest, ShortDistancesMoveTheLabelOffTheLine)
{
    QGraphicsScene scene;
    QGraphicsDistanceIndicator indicator(nullptr, &scene);
    indicator.setPoints({0, 0}, {0.4f, 0});
    EXPECT_DOUBLE_EQ(indicator.labelCentre().y(), 35 + 35);
    EXPECT_DOUBLE_EQ(indicator.arrow1Start().y(), 35);
    indicator.setPoints({0, 0}, {0.5f, 0});
    EXPECT_DOUBLE_EQ(indicator.labelCentre().y(), 35);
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
    const QPointF rightLine = right.mapToScene(right.arrow1Start());
    const QPointF leftLine = left.mapToScene(left.arrow1Start());
    EXPECT_NEAR(rightLine.y(), 35, 1e-9);
    EXPECT_NEAR(leftLine.y(), 35, 1e-9);
    // The label reads left to right in both: its text x axis points along scene +x.
    for (QGraphicsDistanceIndicator* indicator : {&right, &left}) {
        const QTransform toScene = indicator->labelTransform() * indicator->sceneTransform();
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
    EXPECT_EQ(indicator.extension1(), QLineF(0, -10, 0, 10));
    EXPECT_EQ(indicator.extension2(), QLineF(140, -10, 140, 10));
    EXPECT_DOUBLE_EQ(indicator.arrow1Start().y(), 0);
    EXPECT_DOUBLE_EQ(indicator.arrow2Start().y(), 0);
}

namespace {

const QColor kBackground(40, 40, 43);

struct Painted {
    QImage image;
    // From the indicator's coordinates to the image's pixels.
    QTransform toImage;
};

// The indicator painted as the plan view paints an item: y up, `zoom` pixels a scene unit,
// smooth, on the plan's background, with room around it.
Painted paintAtZoom(QGraphicsDistanceIndicator& indicator, qreal zoom)
{
    const QRectF area = indicator.sceneBoundingRect();
    const QSize size = (area.size() * zoom).toSize() + QSize(40, 40);
    const QTransform view = QTransform::fromTranslate(-area.center().x(), -area.center().y()) *
                            QTransform::fromScale(zoom, -zoom) * QTransform::fromTranslate(size.width() / 2.0, size.height() / 2.0);
    Painted painted{QImage(size, QImage::Format_ARGB32), indicator.sceneTransform() * view};
    painted.image.fill(kBackground);
    QPainter painter(&painted.image);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setTransform(painted.toImage);
    QStyleOptionGraphicsItem option;
    indicator.paint(&painter, &option, nullptr);
    return painted;
}

bool isNearWhite(const QColor& c)
{
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

bool isYellow(const QColor& c)
{
    return c == QColor(255, 255, 100);
}

// The pixels wholly inside the label's box.
QRect labelPixels(const QGraphicsDistanceIndicator& indicator, const Painted& painted)
{
    const QRectF box = (indicator.labelTransform() * painted.toImage).mapRect(QRectF(QPointF(), indicator.labelSize()));
    return QRect(QPoint(int(std::ceil(box.left())), int(std::ceil(box.top()))),
                 QPoint(int(std::floor(box.right())) - 1, int(std::floor(box.bottom())) - 1));
}

int countIn(const QImage& image, const QRect& area, bool (*test)(const QColor&))
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

} // namespace

// A label's glyphs are laid out once for its text and kept while an indicator shows it: a
// plan of many more distinct lengths than a small cache holds lays none out again as it
// repaints, and the glyphs go with the last indicator that shows them.
TEST(DistanceIndicatorTest, DistinctLengthsAreLaidOutOnceAndKeptWhileShown)
{
    QGraphicsScene scene;
    const std::size_t laidOut = QGraphicsDistanceIndicator::labelsLaidOut();
    const std::size_t kept = QGraphicsDistanceIndicator::labelsKept();
    const int lengths = 3000;
    std::vector<std::unique_ptr<QGraphicsDistanceIndicator>> rules;
    for (int i = 0; i < lengths; ++i) {
        // A quarter of a millimetre past each whole one, a length apart: 1000 to 3999.
        const float length = (1000.25f + float(i)) / 1000;
        for (float y : {0.0f, 1.0f}) {
            rules.push_back(std::make_unique<QGraphicsDistanceIndicator>(nullptr, &scene));
            rules.back()->setPoints({0, y}, {length, y});
        }
    }
    ASSERT_EQ(rules[2 * lengths - 1]->text(), QStringLiteral("3999"));
    EXPECT_EQ(QGraphicsDistanceIndicator::labelsLaidOut(), laidOut + lengths) << "once for each length";
    EXPECT_EQ(QGraphicsDistanceIndicator::labelsKept(), kept + lengths);

    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    for (int repaint = 0; repaint < 2; ++repaint) {
        for (const auto& rule : rules)
            rule->paint(&painter, &option, nullptr);
    }
    EXPECT_EQ(QGraphicsDistanceIndicator::labelsLaidOut(), laidOut + lengths) << "repaints lay nothing out";

    // One of the two indicators of a length goes: the other keeps its glyphs. Both go: so do
    // they, and the length shown again is laid out again.
    rules[0].reset();
    EXPECT_EQ(QGraphicsDistanceIndicator::labelsKept(), kept + lengths);
    rules[1].reset();
    EXPECT_EQ(QGraphicsDistanceIndicator::labelsKept(), kept + lengths - 1);
    rules[2]->setPoints({0, 0}, {1.00025f, 0});
    EXPECT_EQ(QGraphicsDistanceIndicator::labelsLaidOut(), laidOut + lengths + 1);
    rules.clear();
    EXPECT_EQ(QGraphicsDistanceIndicator::labelsKept(), kept);
}

TEST(DistanceIndicatorTest, HighlightPutsTheLabelOnAYellowBox)
{
    QGraphicsScene scene;
    QGraphicsDistanceIndicator indicator(nullptr, &scene);
    indicator.setPoints({0, 0}, {2, 0});
    for (const bool on : {false, true, false}) {
        indicator.setHighlighted(on);
        EXPECT_EQ(indicator.isHighlighted(), on);
        EXPECT_EQ(indicator.labelPen(), PlanStyle::pen(on ? Qt::black : Qt::white));
        const Painted painted = paintAtZoom(indicator, 3);
        const QRect label = labelPixels(indicator, painted);
        const int yellow = countIn(painted.image, label, isYellow);
        const int white = countIn(painted.image, label, isNearWhite);
        if (on) {
            EXPECT_EQ(indicator.highlightBox(), QRectF(indicator.labelCentre() - QPointF(indicator.labelSize().width() / 2,
                                                                                         indicator.labelSize().height() / 2),
                                                       indicator.labelSize()));
            EXPECT_GT(yellow, label.width() * label.height() / 2) << "the box shows behind the glyphs";
            EXPECT_EQ(white, 0) << "the glyphs are outlined in black";
        } else {
            EXPECT_TRUE(indicator.highlightBox().isEmpty());
            EXPECT_EQ(yellow, 0);
            EXPECT_GT(white, 20) << "the glyphs are outlined in white";
        }
    }
}

// Whatever the indicator paints lies within its bounds (and the two pixels the view adds
// around what it redraws for smooth edges), or a redraw leaves traces of it behind.
TEST(DistanceIndicatorTest, PaintsWithinItsBounds)
{
    struct Case {
        const char* what;
        Vector2 from;
        Vector2 to;
        float offset;
        bool highlighted;
    };
    const Case cases[] = {
        {"ordinary", {0, 0}, {2, 0}, 0, false},
        {"short: the label off the line", {0, 0}, {0.3f, 0}, 0, false},
        {"label wider than the gap", {0, 0}, {0.5f, 0}, 0, false},
        {"flipped", {3, 2}, {1, 2}, 0.5f, false},
        {"short and flipped", {0.3f, 0}, {0, 0}, 0.5f, true},
        {"highlighted", {0, 0}, {2.5f, 0}, 0, true},
        {"vertical", {0, 0}, {0, -2}, 0.5f, false},
        {"diagonal", {0, 0}, {1.5f, 1}, 0, true},
    };
    QGraphicsScene scene;
    for (const Case& c : cases) {
        QGraphicsDistanceIndicator indicator(nullptr, &scene);
        indicator.setOffset(c.offset);
        indicator.setPoints(c.from, c.to);
        indicator.setHighlighted(c.highlighted);
        for (const qreal zoom : {0.5, 1.5, 4.0}) {
            const Painted painted = paintAtZoom(indicator, zoom);
            const QRectF bounds = painted.toImage.mapRect(indicator.boundingRect()).adjusted(-2, -2, 2, 2);
            int inside = 0;
            int outside = 0;
            for (int y = 0; y < painted.image.height(); ++y) {
                for (int x = 0; x < painted.image.width(); ++x) {
                    if (painted.image.pixelColor(x, y) == kBackground)
                        continue;
                    (bounds.contains(QPointF(x + 0.5, y + 0.5)) ? inside : outside) += 1;
                }
            }
            EXPECT_EQ(outside, 0) << c.what << " at " << zoom;
            EXPECT_GT(countIn(painted.image, labelPixels(indicator, painted), isNearWhite) +
                          countIn(painted.image, labelPixels(indicator, painted), isYellow),
                      0)
                << c.what << " at " << zoom << ": the label is painted in its box";
            for (const QLineF& line : {indicator.extension1(), indicator.extension2()}) {
                const QPoint middle = painted.toImage.map(line.center()).toPoint();
                int bright = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        bright = std::max(bright, painted.image.pixelColor(middle + QPoint(dx, dy)).lightness());
                EXPECT_GT(bright, 120) << c.what << " at " << zoom << ": the extension line is painted";
            }
        }
    }
}

// The glyphs a label paints are looked up by its text among those of every indicator.
TEST(DistanceIndicatorTest, LabelPaintsItsOwnTextAfterAChange)
{
    QGraphicsScene scene;
    QGraphicsDistanceIndicator changed(nullptr, &scene);
    changed.setPoints({0, 0}, {0.3f, 0});
    paintAtZoom(changed, 2);
    changed.setPoints({0, 0}, {2, 0});
    QGraphicsDistanceIndicator fresh(nullptr, &scene);
    fresh.setPoints({0, 0}, {2, 0});
    EXPECT_EQ(paintAtZoom(changed, 2).image, paintAtZoom(fresh, 2).image);

    // Other digits in a box of the same size at the same place.
    QGraphicsDistanceIndicator other(nullptr, &scene);
    other.setPoints({-1.0f / 70, 0}, {2 + 1.0f / 70, 0});
    ASSERT_EQ(other.text(), QStringLiteral("2029"));
    ASSERT_EQ(other.labelSize(), fresh.labelSize());
    const Painted a = paintAtZoom(fresh, 2);
    const Painted b = paintAtZoom(other, 2);
    const QRect boxA = labelPixels(fresh, a);
    const QRect boxB = labelPixels(other, b);
    ASSERT_EQ(boxA.size(), boxB.size());
    int differing = 0;
    for (int y = 0; y < boxA.height(); ++y) {
        for (int x = 0; x < boxA.width(); ++x) {
            const QColor pa = a.image.pixelColor(boxA.topLeft() + QPoint(x, y));
            const QColor pb = b.image.pixelColor(boxB.topLeft() + QPoint(x, y));
            differing += std::abs(pa.lightness() - pb.lightness()) > 64 ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 20) << "2000 and 2029 paint different glyphs";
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
