#include "plan2d/PlanStyle.h"
#include "plan2d/items/ShownPolygon.h"

#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Floors in plan metres, as the floor's item holds them: in scene units.
QPolygonF inScene(const std::vector<QPointF>& metres)
{
    QPolygonF scene;
    for (const QPointF& p : metres)
        scene << p * PlanStyle::kSceneScale;
    return scene;
}

QPolygonF room()
{
    return inScene({{0.13, 0.21}, {4.37, 0.21}, {4.37, 2.6}, {2.91, 2.6}, {2.33, 3.86}, {0.13, 3.86}});
}

QPolygonF circle()
{
    std::vector<QPointF> corners;
    constexpr int kCorners = 65536;
    for (int i = 0; i < kCorners; ++i) {
        const double turn = 2 * M_PI * i / kCorners;
        corners.emplace_back(5 * std::cos(turn), 5 * std::sin(turn));
    }
    return inScene(corners);
}

// Teeth half a millimetre apart and a metre high, closed a metre below.
QPolygonF comb()
{
    std::vector<QPointF> corners;
    constexpr int kTeeth = 65534;
    for (int i = 0; i < kTeeth; ++i)
        corners.emplace_back(i * 0.0005, i % 2);
    corners.emplace_back((kTeeth - 1) * 0.0005, -1);
    corners.emplace_back(0, -1);
    return inScene(corners);
}

// A plan view at `pixelsPerMetre`, y up as the plan shows it, turned by `degrees`.
QTransform view(double pixelsPerMetre, double degrees = 0)
{
    const double scale = pixelsPerMetre / PlanStyle::kSceneScale;
    return QTransform::fromScale(scale, -scale) * QTransform().rotate(degrees);
}

// Odd-even: every floor here is simple or draws the same under either rule.
bool inside(const QPolygonF& polygon, const QPointF& p)
{
    bool in = false;
    for (int i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[j];
        if ((a.y() > p.y()) != (b.y() > p.y())
            && p.x() < a.x() + (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()))
            in = !in;
    }
    return in;
}

double distanceToOutline(const QPolygonF& polygon, const QPointF& p)
{
    double nearest = INFINITY;
    for (int i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const QPointF a = polygon[j];
        const QPointF ab = polygon[i] - a;
        const double length2 = QPointF::dotProduct(ab, ab);
        const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
        const QPointF d = p - (a + t * ab);
        nearest = std::min(nearest, std::hypot(d.x(), d.y()));
    }
    return nearest;
}

struct Case {
    const char* name;
    QPolygonF (*floor)();
    QTransform linear;
    // The plan point (metres) the window is centred on: where the outline does the most.
    QPointF lookAt;
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> all = {
        {"room at 30 px/m", room, view(30), {2.2, 2}},
        {"room at 400 px/m, at a corner", room, view(400), {2.4, 3.7}},
        {"room at 100 px/m turned", room, view(100, 30), {2.9, 2.8}},
        {"circle at 30 px/m", circle, view(30), {-4, 2}},
        {"circle at 100 px/m", circle, view(100), {-4.6, 1.5}},
        {"circle at 400 px/m", circle, view(400), {-3.535, 3.535}},
        {"comb at 30 px/m", comb, view(30), {0.5, 0.2}},
        {"comb at 100 px/m", comb, view(100), {0.1, 0.4}},
        {"comb at 400 px/m", comb, view(400), {0.02, 0.05}},
        {"comb at 400 px/m, its far end", comb, view(400), {32.76, 0.95}},
        {"comb at 100 px/m turned", comb, view(100, 30), {0.2, 0.5}},
    };
    return all;
}

// What the device shows of a floor, reduced and cut to a window of it, fills what the floor
// fills, but within a pixel of the outline: sample points at random across the window (and
// a little beyond) are inside both or outside both, or close to the true outline.
TEST(ShownPolygonTest, FillsWhatTheFloorFillsAwayFromItsOutline)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const QPolygonF floor = c.floor();
        const QPolygonF truth = c.linear.map(floor);
        const QPointF centre = c.linear.map(c.lookAt * PlanStyle::kSceneScale);
        const QRectF window(centre - QPointF(120, 80), QSizeF(240, 160));
        const QPolygonF reduced = ShownPolygon::reduce(floor, c.linear);
        const QPolygonF shown = ShownPolygon::clip(reduced, window);
        // Whatever the runs cut, the floor reaches as far as it did, within the pixel a run
        // lies in: a fine tooth keeps its tip.
        const QRectF bounds = truth.boundingRect();
        const QRectF reducedBounds = reduced.boundingRect();
        const double pixel = 1 + ShownPolygon::kGrid / 2;
        EXPECT_NEAR(reducedBounds.left(), bounds.left(), pixel);
        EXPECT_NEAR(reducedBounds.right(), bounds.right(), pixel);
        EXPECT_NEAR(reducedBounds.top(), bounds.top(), pixel);
        EXPECT_NEAR(reducedBounds.bottom(), bounds.bottom(), pixel);

        std::mt19937 random(7);
        std::uniform_real_distribution<double> x(window.left(), window.right());
        std::uniform_real_distribution<double> y(window.top(), window.bottom());
        int in = 0, out = 0;
        for (int i = 0; i < 600; ++i) {
            const QPointF p(x(random), y(random));
            const bool truly = inside(truth, p);
            (truly ? in : out) += 1;
            if (truly == inside(shown, p))
                continue;
            // A pixel, and the grid's half step each way.
            EXPECT_LE(distanceToOutline(truth, p), 1 + std::hypot(ShownPolygon::kGrid, ShownPolygon::kGrid) / 2)
                << (truly ? "left out at " : "filled at ") << p.x() << ", " << p.y();
        }
        EXPECT_GT(in, 0) << "the window shows the floor";
        EXPECT_GT(out, 0) << "and beside it";
    }
}

// However fine the teeth, the comb costs the painter a few corners per pixel column.
TEST(ShownPolygonTest, AFineCombIsAFewCornersPerPixelColumn)
{
    const QPolygonF floor = comb();
    for (const double pixelsPerMetre : {30.0, 100.0, 400.0}) {
        SCOPED_TRACE(pixelsPerMetre);
        const QPolygonF shown = ShownPolygon::reduce(floor, view(pixelsPerMetre));
        std::map<double, int> perColumn;
        for (const QPointF& p : shown)
            ++perColumn[std::floor(p.x())];
        const auto most = std::max_element(perColumn.begin(), perColumn.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        ASSERT_NE(most, perColumn.end());
        // A column's run of teeth keeps four corners; the comb's closing corners lie in the
        // first and last columns.
        EXPECT_LE(most->second, 6) << "column " << most->first;
    }
}

// Corners the device cannot tell apart are one, and corners on a line between their
// neighbours are none, whichever way round the outline closes.
TEST(ShownPolygonTest, RepeatsAndStraightRunsLeaveTheCornersThatTurn)
{
    const QTransform pixels;
    struct Outline {
        const char* name;
        QPolygonF outline;
        QPolygonF shown;
    };
    const std::vector<Outline> outlines = {
        {"repeats within the grid", QPolygonF({{0, 0}, {0.05, 0.02}, {10, 0}, {10, 10}, {10.04, 10}, {0, 10}}),
         QPolygonF({{0, 0}, {10, 0}, {10, 10}, {0, 10}})},
        {"a straight run across the start",
         QPolygonF({{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {2.5, 0}}),
         QPolygonF({{10, 0}, {10, 10}, {0, 10}, {0, 0}})},
        {"a spike out and back", QPolygonF({{0, 0}, {10, 0}, {10, 5}, {20, 5}, {10, 5}, {10, 10}, {0, 10}}),
         QPolygonF({{0, 0}, {10, 0}, {10, 10}, {0, 10}})},
        {"all on one line", QPolygonF({{0, 0}, {10, 10}, {20, 20}, {5, 5}}), QPolygonF()},
    };
    for (const Outline& o : outlines) {
        SCOPED_TRACE(o.name);
        EXPECT_EQ(ShownPolygon::reduce(o.outline, pixels), o.shown);
    }
}

} // namespace
