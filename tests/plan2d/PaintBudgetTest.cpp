#include "PlanFixture.h"
#include "PlanSamples.h"

#include "plan2d/items/PaintBudget.h"

#include <QDir>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace PlanSamples;

namespace {

// A device that draws nothing and counts what is painted on it: what is painted with a brush
// or as a picture (the fills of a paint), and the pixels its lines stroke within it, a line of
// a cosmetic pen one pixel wide.
class PaintCounter : public QPaintDevice {
public:
    explicit PaintCounter(const QSize& size) : m_size(size), m_engine(QRectF(QPointF(0, 0), size)) {}

    int fills() const { return m_engine.fills; }
    double strokedPixels() const { return m_engine.stroked; }

    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() / 4;
        case PdmHeightMM:
            return m_size.height() / 4;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(const QRectF& device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyBrush)
                m_brush = state.brush().style() != Qt::NoBrush;
            if (state.state() & DirtyPen)
                m_pen = state.pen();
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
        }
        void drawRects(const QRectF* rects, int count) override
        {
            fills += m_brush ? count : 0;
            for (int i = 0; i < count; ++i)
                strokeClosed(QPolygonF(rects[i]));
        }
        void drawLines(const QLineF* lines, int count) override
        {
            for (int i = 0; i < count; ++i)
                stroke(lines[i]);
        }
        void drawEllipse(const QRectF&) override { fills += m_brush; }
        void drawPath(const QPainterPath& path) override
        {
            fills += m_brush;
            for (const QPolygonF& part : path.toSubpathPolygons())
                strokeClosed(part);
        }
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
        {
            fills += m_brush && mode != PolylineMode;
            const QPolygonF polygon(QVector<QPointF>(points, points + count));
            if (mode == PolylineMode) {
                for (int i = 0; i + 1 < count; ++i)
                    stroke(QLineF(polygon[i], polygon[i + 1]));
            } else {
                strokeClosed(polygon);
            }
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++fills; }
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { ++fills; }
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { ++fills; }

        int fills = 0;
        double stroked = 0;

    private:
        void strokeClosed(const QPolygonF& polygon)
        {
            for (int i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
                stroke(QLineF(polygon[j], polygon[i]));
        }

        // The pixels the line covers within the device.
        void stroke(const QLineF& line)
        {
            if (m_pen.style() == Qt::NoPen)
                return;
            const QLineF onDevice = m_transform.map(line);
            const double width = m_pen.isCosmetic() ? std::max(1.0, m_pen.widthF())
                                                    : m_pen.widthF() * std::sqrt(std::abs(m_transform.determinant()));
            // The part of it within each side's reach, as parts of its length.
            const double towards[4] = {-onDevice.dx(), onDevice.dx(), -onDevice.dy(), onDevice.dy()};
            const double room[4] = {onDevice.x1() - m_device.left(), m_device.right() - onDevice.x1(),
                                    onDevice.y1() - m_device.top(), m_device.bottom() - onDevice.y1()};
            double from = 0;
            double to = 1;
            for (int side = 0; side < 4; ++side) {
                if (towards[side] == 0 && room[side] < 0)
                    return;
                if (towards[side] < 0)
                    from = std::max(from, room[side] / towards[side]);
                else if (towards[side] > 0)
                    to = std::min(to, room[side] / towards[side]);
            }
            if (from < to)
                stroked += (to - from) * onDevice.length() * width;
        }

        QRectF m_device;
        bool m_brush = false;
        QPen m_pen;
        QTransform m_transform;
    };

    QSize m_size;
    mutable Engine m_engine;
};

// Things stacked at one spot of the plan, seen at a zoom.
struct Stack {
    const char* name;
    std::function<void()> addOne;
    Vector2 at;
    int zoomPercent;
};

const Vector2 kSpot(6.5f, 4);

bool isWood(const QColor& colour)
{
    return colour.red() > colour.blue() + 40;
}

// A 1 m floor centred on the spot.
void addSmallFloor()
{
    addArea({kSpot + Vector2(-0.5f, -0.5f), kSpot + Vector2(0.5f, -0.5f), kSpot + Vector2(0.5f, 0.5f),
             kSpot + Vector2(-0.5f, 0.5f)});
}

const std::vector<Stack>& stacks()
{
    static const std::vector<Stack> all = {
        {"pillars of 50 m", [] { addPillar(kSpot, {50, 50}); }, kSpot, 100},
        {"floors of 10 km", [] { addArea({{-4990, -4990}, {4990, -4990}, {4990, 4990}, {-4990, 4990}}); }, kSpot, 100},
        {"load-bearing walls 50 m thick", [] { addWall({-100, kSpot.y}, {100, kSpot.y}, 50)->setHeavy(true); }, kSpot, 100},
        // Zoomed in on small things: each covers part of the view, and its edges fall anywhere.
        {"pillars of 0.4 m", [] { addPillar(kSpot, {0.4f, 0.4f}); }, kSpot, 800},
        {"floors of 1 m", addSmallFloor, kSpot, 800},
        {"chairs", [] { addObject(kSpot, QStringLiteral("/innersymbol/chair.dxf"), 30); }, kSpot, 800},
    };
    return all;
}

} // namespace

class PaintBudgetTest : public PlanFixture {
protected:
    // Counts what one paint of the whole view draws.
    void paintInto(PaintCounter& counter)
    {
        // Without the widget's own background: the view paints its own.
        driver->viewport()->setAutoFillBackground(false);
        driver->viewport()->render(&counter, QPoint(), QRegion(), {});
    }

    int fillsOfAPaint()
    {
        PaintCounter counter(driver->viewport()->size());
        paintInto(counter);
        return counter.fills();
    }

    double strokesOfAPaint()
    {
        PaintCounter counter(driver->viewport()->size());
        paintInto(counter);
        return counter.strokedPixels();
    }

    void lookAt(const Vector2& at, int zoomPercent)
    {
        view()->setZoomPercent(zoomPercent);
        view()->centerOn(at.toScenePoint());
    }
};

// However deep the stack, a paint fills as much: the fills stop growing with what is stacked.
TEST_F(PaintBudgetTest, APaintFillsAsMuchHoweverDeepTheStack)
{
    for (const Stack& stack : stacks()) {
        SCOPED_TRACE(stack.name);
        doc()->clear();
        doc()->createDefaults();
        const int deep = 500;
        for (int i = 0; i < deep; ++i)
            stack.addOne();
        lookAt(stack.at, stack.zoomPercent);
        const int fills = fillsOfAPaint();
        EXPECT_LT(fills, deep / 2);
        for (int i = 0; i < 3 * deep; ++i)
            stack.addOne();
        EXPECT_EQ(fillsOfAPaint(), fills) << "four times as deep";
    }
}

// However deep a stack of outlines, a paint strokes as much, and no more than it may draw:
// 32 times the view's pixels.
TEST_F(PaintBudgetTest, APaintStrokesAsMuchHoweverDeepTheStack)
{
    struct Outlines {
        const char* name;
        std::function<void()> addOne;
    };
    const Outlines stacks[] = {
        {"walls of 40 m", [] { addWall(kSpot - Vector2(20, 0), kSpot + Vector2(20, 0)); }},
        // Its left side runs through the spot.
        {"ceilings of 20 m", [] { addCeiling(kSpot + Vector2(10, 0), {20, 20}); }},
        {"objects whose symbol is missing", [] { addObject(kSpot, QStringLiteral("/innersymbol/missing.dxf")); }},
    };
    for (const Outlines& stack : stacks) {
        SCOPED_TRACE(stack.name);
        doc()->clear();
        doc()->createDefaults();
        lookAt(kSpot, 800);
        stack.addOne();
        const double one = strokesOfAPaint();
        ASSERT_GT(one, driver->viewport()->height() / 2) << "a line across the view";
        const int deep = 1000;
        for (int i = 1; i < deep; ++i)
            stack.addOne();
        const double strokes = strokesOfAPaint();
        const QSize size = driver->viewport()->size();
        EXPECT_LT(strokes, 32.0 * size.width() * size.height());
        for (int i = 0; i < deep; ++i)
            stack.addOne();
        EXPECT_DOUBLE_EQ(strokesOfAPaint(), strokes) << "twice as deep";
    }
}

// Floors stacked so that each shows a little more of the view than all above it, the lowest
// the whole view: each still shows, and all of them would fill the view hundreds of times.
TEST_F(PaintBudgetTest, StairsOfFloorsFillABoundedPart)
{
    lookAt(kSpot, 100);
    const QSize size = driver->viewport()->size();
    // A cell of the budget a step: each floor shows in a cell none above it reaches.
    const int step = PaintBudget::kCellPixels;
    const int columns = size.width() / step;
    const int rows = size.height() / step;
    const QTransform toScene = view()->viewportTransform().inverted();
    const auto metres = [&](double x, double y) {
        const QPointF scene = toScene.map(QPointF(x, y));
        return Vector2(float(scene.x() / PlanStyle::kSceneScale), float(scene.y() / PlanStyle::kSceneScale));
    };
    // The rows above and the steps of the row so far; the later added lies on top.
    const double far = 100000;
    for (int k = columns * rows - 1; k >= 0; --k) {
        const double row = k / columns;
        const double right = (k % columns + 1) * step;
        addArea({metres(-far, -far), metres(far, -far), metres(far, row * step), metres(right, row * step),
                 metres(right, (row + 1) * step), metres(-far, (row + 1) * step)});
    }
    EXPECT_LT(fillsOfAPaint(), columns * rows / 2);
}

// A stack drawn deep enough to fill the view many times over leaves out its own lower items,
// not what lies on it, nor what lies beneath it beside the stack.
TEST_F(PaintBudgetTest, ADeepStackLeavesOutOnlyItsOwnLowerItems)
{
    for (int i = 0; i < 500; ++i)
        addArea({{-4990, -4990}, {4990, -4990}, {4990, 4990}, {-4990, 4990}});
    const Vector2 chair = kSpot + Vector2(2, 0);
    addObject(chair, QStringLiteral("/innersymbol/chair.dxf"));
    lookAt(kSpot, 100);
    QImage image = driver->grab();
    EXPECT_TRUE(isWood(image.pixelColor(driver->pixelAt(kSpot))));
    EXPECT_FALSE(isWood(image.pixelColor(driver->pixelAt(chair)))) << "the chair on the floors";

    doc()->clear();
    doc()->createDefaults();
    addArea({kSpot + Vector2(-5, -5), kSpot + Vector2(5, -5), kSpot + Vector2(5, 5), kSpot + Vector2(-5, 5)});
    lookAt(kSpot, 800);
    // Pillars of half a metre, whose left side lies an eighth of a pixel into a cell of the
    // budget, where the stack covers next to nothing of each cell it reaches.
    const float half = 0.25f;
    const QPointF side = view()->viewportTransform().map((kSpot - Vector2(half, 0)).toScenePoint());
    const int cell = PaintBudget::kCellPixels;
    const double shifted = (std::floor(side.x() / cell) + 1) * cell - 1.0 / 8;
    const QPointF onScene = view()->viewportTransform().inverted().map(QPointF(shifted, side.y()));
    const Vector2 centre(float(onScene.x() / PlanStyle::kSceneScale) + half, kSpot.y);
    for (int i = 0; i < 2000; ++i)
        addPillar(centre, {2 * half, 2 * half});
    image = driver->grab();
    EXPECT_TRUE(isWood(image.pixelColor(driver->pixelAt(centre + Vector2(half + 0.15f, 0))))) << "the floor beside the stack";
    EXPECT_EQ(image.pixelColor(driver->pixelAt(centre)), PlanStyle::lineColor()) << "the stack";
}

// A plan's outlines show whatever the budget: at every zoom, the view's paint strokes as much
// as the paints of each item alone do (each over what a paint of no item strokes).
TEST_F(PaintBudgetTest, APlanStrokesEveryOutline)
{
    // Apart, so that no wall's ends follow another's.
    const std::vector<std::function<void()>> items = {
        [] { addArea({{0, 0}, {6, 0}, {6, 3.5f}, {0, 3.5f}}); },
        [] { addArea({{3, 1}, {6, 1}, {6, 3.5f}, {3, 3.5f}}); },
        [] { addWall({0, 0}, {6, 0}); },
        [] { addWall({0, 3.5f}, {6, 3.5f})->setHeavy(true); },
        [] { addWall({1, 0.5f}, {1, 3}); },
        [] { addWall({2, 0.6f}, {5, 3.1f}); },
        [] { addCeiling({4.5f, 2.2f}, {1.2f, 0.8f}, 10); },
        [] { addCeiling({3, 1.75f}, {6, 3.5f}); },
        [] { addPillar({0.3f, 0.3f}, {0.4f, 0.4f}); },
    };
    const Vector2 middle(3, 1.75f);
    for (const int zoom : {25, 100, 400, 800}) {
        SCOPED_TRACE(zoom);
        doc()->clear();
        doc()->createDefaults();
        lookAt(middle, zoom);
        const double none = strokesOfAPaint();
        double alone = 0;
        for (const auto& add : items) {
            doc()->clear();
            doc()->createDefaults();
            add();
            alone += strokesOfAPaint() - none;
        }
        ASSERT_GT(alone, driver->viewport()->width()) << "the outlines were seen";
        doc()->clear();
        doc()->createDefaults();
        for (const auto& add : items)
            add();
        EXPECT_NEAR(strokesOfAPaint() - none, alone, alone * 1e-9);
    }
}

// A furnished flat shows the same whatever the budget: at every zoom, the view's paint fills
// as much as the scene drawing every item into the same view.
TEST_F(PaintBudgetTest, AFurnishedPlanShowsEveryItem)
{
    addSmallPlan();
    addArea({{3, 1}, {6, 1}, {6, 3.5f}, {3, 3.5f}}); // a second floor over the first
    const Vector2 table(1.5f, 2.5f);
    addObject(table, QStringLiteral("/innersymbol/dining_table.dxf"));
    for (int i = 0; i < 6; ++i)
        addObject(table + Vector2(float(i % 3) * 0.5f - 0.5f, i < 3 ? -0.5f : 0.5f), QStringLiteral("/innersymbol/chair.dxf"),
                  i < 3 ? 0 : 180);
    addObject({4.2f, 1.1f}, QStringLiteral("/innersymbol/wardrobe.dxf"), 15);
    addObject({3.2f, 2.2f}, QStringLiteral("/innersymbol/round_table.dxf"));
    addPillar({0.3f, 0.3f}, {0.4f, 0.4f});
    addPillar({0.4f, 0.4f}, {0.4f, 0.4f});
    for (const int zoom : {25, 100, 400, 800}) {
        SCOPED_TRACE(zoom);
        lookAt(table, zoom);
        const int fills = fillsOfAPaint();
        EXPECT_GT(fills, 8) << "the floors, the table and its chairs were seen";
        // Drawn by the view's render, which is no paint of the view and has no budget.
        PaintCounter whole(driver->viewport()->size());
        QPainter painter(&whole);
        view()->render(&painter, QRectF(QPointF(0, 0), QSizeF(driver->viewport()->size())), driver->viewport()->rect());
        painter.end();
        EXPECT_EQ(fills, whole.fills());
    }
    lookAt({2.5f, 2}, 100);
    const QString folder = QStringLiteral(HOMEDESIGN_TEST_ARTIFACTS);
    QDir().mkpath(folder);
    ASSERT_TRUE(driver->grab().save(folder + QStringLiteral("/plan2d_furnished.png")));
}
