#include "document/SymbolTestSupport.h"

#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Paints with a white pen; `setup` places the painter first.
template <class Paint>
QImage painted(Paint paint, int size = 200)
{
    QImage image = blankCanvas(size);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 0));
    paint(painter);
    return image;
}

const char* kSquare = R"(<DxfSymbol symbolUrl="sq"><polys>
    <DL_PolylineData flags="1" number="4"><Vertex x="0" y="0"/><Vertex x="1000" y="0"/>
    <Vertex x="1000" y="1000"/><Vertex x="0" y="1000"/></DL_PolylineData></polys></DxfSymbol>)";

} // namespace

TEST(DxfSymbolPaint, LineEndsAreTruncatedTowardsZero)
{
    auto symbol = symbolFromXml(R"(<DxfSymbol><lines>
        <DL_LineData x1="10.9" y1="0" x2="30" y2="0"/>
        <DL_LineData x1="-10.9" y1="20" x2="-30" y2="20"/></lines></DxfSymbol>)");
    ASSERT_TRUE(symbol);
    const QImage image = painted([&](QPainter& p) {
        p.translate(100, 100);
        symbol->paint(&p);
    });
    // 10.9 is drawn from 10 and -10.9 from -10: rounding or flooring would miss these pixels
    EXPECT_TRUE(lit(image, 110, 100));
    EXPECT_TRUE(lit(image, 90, 120));
    EXPECT_FALSE(lit(image, 109, 100));
    EXPECT_FALSE(lit(image, 91, 120));
}

TEST(DxfSymbolPaint, DashedLinesLeaveGaps)
{
    DxfSymbol symbol(symbolData("lines.dxf"));
    const QImage image = painted([&](QPainter& p) {
        p.translate(20, 50);
        symbol.paint(&p);
    });
    auto gapsInRow = [&](int y) {
        int gaps = 0;
        for (int x = 25; x <= 115; ++x)
            gaps += lit(image, x, y) ? 0 : 1;
        return gaps;
    };
    EXPECT_GT(gapsInRow(50), 10);  // the line naming the dashed linetype
    EXPECT_EQ(gapsInRow(60), 0);   // a linetype without dashes
    EXPECT_EQ(gapsInRow(70), 0);   // dashed only by its layer
}

TEST(DxfSymbolPaint, ArcsCirclesAndEllipsesPassThroughTheirOwnPoints)
{
    auto symbol = symbolFromXml(R"(<DxfSymbol>
        <arcs><DL_ArcData cx="50" cy="50" radius="40" angle1="0" angle2="90"/></arcs>
        <circles><DL_CircleData cx="150" cy="50" radius="30"/></circles>
        <ellipses><DL_EllipseData cx="100" cy="150" mx="0" my="40" ratio="0.5" angle1="0" angle2="3.14159265359"/></ellipses>
        </DxfSymbol>)");
    ASSERT_TRUE(symbol);
    const QImage image = painted([&](QPainter& p) { symbol->paint(&p); });
    // the quarter from angle 0 to 90 only, at the drawing's own coordinates
    EXPECT_TRUE(litNear(image, {50 + 28.28, 50 + 28.28}));
    EXPECT_FALSE(litNear(image, {50 + 28.28, 50 - 28.28}));
    EXPECT_FALSE(litNear(image, {50 - 28.28, 50 + 28.28}));
    // the whole circle
    for (QPointF p : {QPointF(180, 50), QPointF(120, 50), QPointF(150, 20), QPointF(150, 80)})
        EXPECT_TRUE(litNear(image, p)) << p.x() << "," << p.y();
    // half an ellipse whose major axis points along y: the side of the minor axis turned
    // counter-clockwise from it
    EXPECT_TRUE(litNear(image, {80, 150}));
    EXPECT_TRUE(litNear(image, {100, 190}));
    EXPECT_TRUE(litNear(image, {100, 110}));
    EXPECT_FALSE(litNear(image, {120, 150}));
}

TEST(DxfSymbolPaint, PolylinesCloseOnlyWhenFlagged)
{
    struct Case {
        const char* flags;
        int vertices;
        bool closingSegment;
        bool anything;
    } cases[] = {
        {"0", 3, false, true},
        {"1", 3, true, true},
        {"0", 1, false, false}, // open with one vertex: no segment at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", " << c.vertices << " vertices");
        std::string xml = std::string("<DxfSymbol><polys><DL_PolylineData flags=\"") + c.flags
                          + "\" number=\"" + std::to_string(c.vertices) + "\">";
        const char* vertices[] = {"<Vertex x=\"20\" y=\"20\"/>", "<Vertex x=\"180\" y=\"20\"/>",
                                  "<Vertex x=\"180\" y=\"180\"/>"};
        for (int i = 0; i < c.vertices; ++i)
            xml += vertices[i];
        xml += "</DL_PolylineData></polys></DxfSymbol>";
        auto symbol = symbolFromXml(xml.c_str());
        ASSERT_TRUE(symbol);
        const QImage image = painted([&](QPainter& p) { symbol->paint(&p); });
        EXPECT_EQ(litNear(image, {100, 100}), c.closingSegment);
        EXPECT_EQ(litCount(image) > 0, c.anything);
    }
}

// A line from a point to itself marks that point, whether it is a line record, the closing
// segment of a one-vertex polyline or a polyline segment between two equal vertices.
TEST(DxfSymbolPaint, ZeroLengthSegmentsMarkTheirPoint)
{
    struct Case {
        const char* name;
        const char* xml;
    } cases[] = {
        {"line", R"(<DxfSymbol><lines><DL_LineData x1="60.7" y1="40" x2="60.2" y2="40"/></lines></DxfSymbol>)"},
        {"closed, one vertex", R"(<DxfSymbol><polys><DL_PolylineData flags="1" number="1">
            <Vertex x="60" y="40"/></DL_PolylineData></polys></DxfSymbol>)"},
        {"open, equal vertices", R"(<DxfSymbol><polys><DL_PolylineData flags="0" number="2">
            <Vertex x="60" y="40"/><Vertex x="60" y="40"/></DL_PolylineData></polys></DxfSymbol>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto symbol = symbolFromXml(c.xml);
        ASSERT_TRUE(symbol);
        const QImage image = painted([&](QPainter& p) { symbol->paint(&p); });
        EXPECT_TRUE(lit(image, 60, 40));
        EXPECT_EQ(litCount(image), 1);
    }
}

TEST(DxfSymbolPaint, IconFitsTheDrawingUprightInsideTheMargin)
{
    // an L: a tall stroke on the left and a foot along the bottom (y up in the drawing)
    auto symbol = symbolFromXml(R"(<DxfSymbol><lines>
        <DL_LineData x1="0" y1="0" x2="0" y2="1000"/>
        <DL_LineData x1="0" y1="0" x2="500" y2="0"/></lines></DxfSymbol>)");
    const QImage image = painted([&](QPainter& p) { DxfSymbol::paintIcon(&p, symbol->geometry(), 96, 6, 1.0f); }, 96);
    // 1000 units fill 84 pixels; the box centre sits at the icon centre
    const double left = 47.5 - 250 * 0.084;
    EXPECT_TRUE(litNear(image, {left, 6}));
    EXPECT_TRUE(litNear(image, {left, 89}));
    EXPECT_TRUE(litNear(image, {left + 40, 89}));  // the foot is at the bottom
    EXPECT_FALSE(litNear(image, {left + 40, 6}));
    for (int x = 0; x < 96; ++x) {
        EXPECT_FALSE(lit(image, x, 2));
        EXPECT_FALSE(lit(image, x, 93));
    }

    const QImage half = painted([&](QPainter& p) { DxfSymbol::paintIcon(&p, symbol->geometry(), 96, 6, 0.5f); }, 96);
    EXPECT_TRUE(litNear(half, {47.5 - 250 * 0.042, 47.5 - 500 * 0.042}));
    EXPECT_FALSE(litNear(half, {left, 6}));
}

TEST(DxfSymbolPaint, IconOfASymbolWithoutExtentDrawsNothing)
{
    DxfSymbol empty(symbolData("empty.dxf"));
    DxfSymbol null{QString()};
    auto point = symbolFromXml(R"(<DxfSymbol><lines><DL_LineData x1="5" y1="5" x2="5" y2="5"/></lines></DxfSymbol>)");
    for (const DxfSymbol* symbol : {&empty, &null, point.get()}) {
        const QImage image = painted([&](QPainter& p) {
            DxfSymbol::paintIcon(&p, symbol->geometry(), 96, 6, 1.0f);
            EXPECT_TRUE(p.worldTransform().isIdentity());
        }, 96);
        EXPECT_EQ(litCount(image), 0);
    }
}

// The zoom is the entry's "iconScale", which a design file may set to anything.
TEST(DxfSymbolPaint, IconWithAZoomThatIsNoNumberDrawsNothing)
{
    auto square = symbolFromXml(kSquare);
    for (float zoom : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(zoom);
        const QImage image = painted([&](QPainter& p) {
            DxfSymbol::paintIcon(&p, square->geometry(), 96, 6, zoom);
            EXPECT_TRUE(p.worldTransform().isIdentity());
        }, 96);
        EXPECT_EQ(litCount(image), 0);
    }
}

// An icon drawn on a worker asks between the drawing's paths whether it is still wanted and
// stops at the first no: a stale icon costs no more than a path of strokes.
TEST(DxfSymbolPaint, IconStopsAtTheFirstPathNoLongerWanted)
{
    std::string xml = "<DxfSymbol><lines>";
    for (int k = 0; k < 10 * SymbolStrokes::kStrokesPerPath; ++k)
        xml += "<DL_LineData x1=\"" + std::to_string(k) + "\" y1=\"0\" x2=\"" + std::to_string(k) + "\" y2=\"1000\"/>";
    xml += "</lines></DxfSymbol>";
    auto symbol = symbolFromXml(xml.c_str());
    ASSERT_TRUE(symbol);
    int asked = 0;
    const QImage stopped = painted([&](QPainter& p) {
        EXPECT_FALSE(DxfSymbol::paintIcon(&p, symbol->geometry(), 96, 6, 1.0f, [&] { return ++asked < 3; }));
    }, 96);
    EXPECT_EQ(asked, 3);
    asked = 0;
    const QImage whole = painted([&](QPainter& p) {
        EXPECT_TRUE(DxfSymbol::paintIcon(&p, symbol->geometry(), 96, 6, 1.0f, [&] { return ++asked > 0; }));
    }, 96);
    EXPECT_GE(asked, 10) << "asked at every path";
    // Two paths of ten, each a tenth of the icon's width.
    EXPECT_LT(litCount(stopped), litCount(whole) / 3);
}

TEST(DxfSymbolPaint, ScaledDrawingIsCentredAtSeventyUnitsPerMetre)
{
    auto symbol = symbolFromXml(kSquare);
    struct Case {
        float sx, sy;
    } cases[] = {{1, 1}, {2, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "x" << c.sy);
        const QImage image = painted([&](QPainter& p) {
            p.translate(100, 100);
            symbol->paintScaled(&p, Vector2(c.sx, c.sy));
            EXPECT_EQ(p.pen().color(), QColor(241, 241, 241));
        });
        const double hx = 35 * c.sx, hy = 35 * c.sy;
        EXPECT_TRUE(litNear(image, {100 - hx, 100}));
        EXPECT_TRUE(litNear(image, {100 + hx, 100}));
        EXPECT_TRUE(litNear(image, {100, 100 - hy}));
        EXPECT_TRUE(litNear(image, {100, 100 + hy}));
        EXPECT_FALSE(litNear(image, {100, 100}, 3));
    }
}

TEST(DxfSymbolPaint, ASymbolWithoutGeometryPaintsNothing)
{
    DxfSymbol null{QString()};
    const QImage image = painted([&](QPainter& p) {
        p.translate(100, 100);
        null.paint(&p);
        null.paintScaled(&p, Vector2(1, 1));
    });
    EXPECT_EQ(litCount(image), 0);
}

// The strokes enclose nothing: whatever brush the painter holds (a plan item's background),
// the inside of a circle and of an open arc stays as it was, drawn as stored or scaled into
// the plan.
TEST(DxfSymbolPaint, StrokesAreNeverFilled)
{
    auto symbol = symbolFromXml(R"(<DxfSymbol>
        <circles><DL_CircleData cx="60" cy="100" radius="40"/></circles>
        <arcs><DL_ArcData cx="140" cy="100" radius="40" angle1="0" angle2="180"/></arcs></DxfSymbol>)");
    ASSERT_TRUE(symbol);
    const auto withBrush = [&](auto paint) {
        return painted([&](QPainter& p) {
            p.setBrush(Qt::red);
            paint(p);
        });
    };
    const QImage asStored = withBrush([&](QPainter& p) { symbol->paint(&p); });
    const QImage scaled = withBrush([&](QPainter& p) {
        p.translate(100, 100);
        symbol->paintScaled(&p, Vector2(1000.0f / 70, 1000.0f / 70)); // a millimetre a pixel
    });
    for (const QImage* image : {&asStored, &scaled}) {
        EXPECT_TRUE(litNear(*image, {100, 100})) << "where the circle meets the arc";
        EXPECT_EQ(QColor(image->pixel(60, 100)), QColor(Qt::black)) << "inside the circle";
        EXPECT_EQ(QColor(image->pixel(140, 110)), QColor(Qt::black)) << "inside the arc";
    }
}
