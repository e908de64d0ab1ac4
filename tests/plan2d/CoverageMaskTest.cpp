#include "plan2d/items/CoverageMask.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// What the painter's antialiased fill covers of `area`, as alpha.
QImage paintedCoverage(const QPolygonF& polygon, const QRect& area, Qt::FillRule rule)
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.translate(-area.topLeft());
    painter.drawPolygon(polygon, rule);
    return image;
}

QPolygonF star(const QPointF& centre, double radius)
{
    QPolygonF corners;
    for (int i = 0; i < 5; ++i) {
        const double angle = 0.3 + i * 4 * M_PI / 5;
        corners << centre + radius * QPointF(std::cos(angle), std::sin(angle));
    }
    return corners;
}

// Teeth a fifth of a pixel apart, 30 pixels high, closed below.
QPolygonF fineComb()
{
    QPolygonF corners;
    for (int i = 0; i < 200; ++i)
        corners << QPointF(3.1 + i * 0.2, 4.3 + (i % 2) * 30);
    corners << QPointF(3.1 + 199 * 0.2, 40.7) << QPointF(3.1, 40.7);
    return corners;
}

struct Case {
    const char* name;
    QPolygonF polygon;
    Qt::FillRule rule;
    QRect area;
    // How far a pixel may be from the painter's: it lays corners on a 256th of a pixel, and a
    // pixel crossed by many edges adds their rounding.
    int tolerance;
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        {"room at fractional corners",
         QPolygonF({{2.3, 1.7}, {37.8, 2.2}, {36.1, 25.9}, {18.4, 31.3}, {1.9, 24.6}}), Qt::OddEvenFill,
         QRect(0, 0, 40, 34), 3},
        {"shallow and steep sides", QPolygonF({{0.3, 2.2}, {37.7, 5.9}, {20.1, 30.6}}), Qt::WindingFill,
         QRect(0, 0, 40, 34), 3},
        {"star under even-odd", star({20.2, 17.6}, 15.3), Qt::OddEvenFill, QRect(0, 0, 40, 34), 3},
        {"star winding", star({20.2, 17.6}, 15.3), Qt::WindingFill, QRect(0, 0, 40, 34), 3},
        {"beyond every side of the area", QPolygonF({{-30.5, 3.3}, {70.2, -12.6}, {55.5, 60.4}, {-8.2, 44.1}}),
         Qt::OddEvenFill, QRect(0, 0, 40, 34), 3},
        {"area away from the origin", QPolygonF({{102.3, 51.7}, {137.8, 52.2}, {118.4, 81.3}}), Qt::WindingFill,
         QRect(100, 50, 40, 34), 3},
        {"comb finer than a pixel", fineComb(), Qt::OddEvenFill, QRect(0, 0, 48, 44), 4},
    };
    return table;
}

// The fill's coverage of every pixel, whatever the polygon's shape, its rule and where the
// area lies, is the painter's: the floor lays its wood through one where the painter would
// have filled with the other.
TEST(CoverageMaskTest, CoversEachPixelAsThePainterFills)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const QImage mask = CoverageMask::coverage(c.polygon, c.area, c.rule);
        const QImage painted = paintedCoverage(c.polygon, c.area, c.rule);
        ASSERT_EQ(mask.size(), c.area.size());
        ASSERT_EQ(mask.format(), QImage::Format_Alpha8);
        int worst = 0, covered = 0;
        for (int y = 0; y < mask.height(); ++y) {
            for (int x = 0; x < mask.width(); ++x) {
                const int ours = mask.constScanLine(y)[x];
                worst = std::max(worst, std::abs(ours - qAlpha(painted.pixel(x, y))));
                covered += ours > 0;
            }
        }
        EXPECT_LE(worst, c.tolerance);
        EXPECT_GT(covered, 0);
    }
}

// Kept traces: a pixel covered too little to round to anything counts 1, and nothing else
// changes. The paint's budget weighed a pillar a quarter of a pixel across, in a picture of a
// plan 10 km wide, as filling nothing, and left it out.
TEST(CoverageMaskTest, TracesKeptCountWhereAPolygonCoversTooLittleToRound)
{
    // A fiftieth of a pixel a side, in pixel (3, 5); then thin teeth through a row of pixels.
    const QPolygonF speck({{3.4, 5.4}, {3.42, 5.4}, {3.42, 5.42}, {3.4, 5.42}});
    const QRect area(0, 0, 40, 34);
    const QImage dropped = CoverageMask::coverage(speck, area, Qt::WindingFill);
    const QImage kept = CoverageMask::coverage(speck, area, Qt::WindingFill, true);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            EXPECT_EQ(dropped.constScanLine(y)[x], 0);
            EXPECT_EQ(kept.constScanLine(y)[x], x == 3 && y == 5 ? 1 : 0) << x << "," << y;
        }
    }
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const QImage rounded = CoverageMask::coverage(c.polygon, c.area, c.rule);
        const QImage traced = CoverageMask::coverage(c.polygon, c.area, c.rule, true);
        const QImage painted = paintedCoverage(c.polygon, c.area, c.rule);
        const QRect reached = c.polygon.boundingRect().toAlignedRect().translated(-c.area.topLeft());
        for (int y = 0; y < rounded.height(); ++y) {
            for (int x = 0; x < rounded.width(); ++x) {
                const int was = rounded.constScanLine(y)[x];
                const int now = traced.constScanLine(y)[x];
                // A trace where the painter covers anything, maybe one where it sees too little
                // to count, none beyond the polygon's reach.
                if (was != 0 || !reached.contains(x, y))
                    EXPECT_EQ(now, was) << x << "," << y;
                else
                    EXPECT_EQ(now, qAlpha(painted.pixel(x, y)) > 0 ? 1 : now) << x << "," << y;
                EXPECT_LE(now - was, 1);
            }
        }
    }
}

TEST(CoverageMaskTest, AnEdgeThatIsNotFiniteIsLeftOut)
{
    const QPolygonF polygon({{2.0, 2.0}, {18.0, 2.0}, {18.0, 18.0}, {2.0, 18.0}});
    QPolygonF spoilt = polygon;
    spoilt.insert(2, QPointF(NAN, 9.0));
    const QImage mask = CoverageMask::coverage(spoilt, QRect(0, 0, 20, 20), Qt::OddEvenFill);
    // The square's right side went with the corner; what stays of it winds the pixels right of
    // its left side, as far as the area goes.
    EXPECT_EQ(mask.constScanLine(10)[10], 255);
    EXPECT_EQ(mask.constScanLine(10)[1], 0);
    EXPECT_TRUE(CoverageMask::coverage(polygon, QRect(), Qt::OddEvenFill).isNull());
}

} // namespace
