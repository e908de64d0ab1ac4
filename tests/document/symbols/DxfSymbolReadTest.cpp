#include "document/SymbolTestSupport.h"

#include "document/symbols/DfxDataClass.h"
#include "document/symbols/SymbolBounds.h"
#include "support/ChildProcess.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

void expectBox(const Box2d& box, float minX, float minY, float maxX, float maxY, float tolerance = 1e-4f)
{
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(box.min.x, minX, tolerance);
    EXPECT_NEAR(box.min.y, minY, tolerance);
    EXPECT_NEAR(box.max.x, maxX, tolerance);
    EXPECT_NEAR(box.max.y, maxY, tolerance);
}

DL_PolylineData polyline(unsigned number, int flags = 0)
{
    return DL_PolylineData(static_cast<int>(number), 0, 0, flags);
}

} // namespace

TEST(DxfSymbolRead, LinesAreDashedOnlyByTheirOwnDashedLinetype)
{
    DxfSymbol symbol(symbolData("lines.dxf"));
    ASSERT_FALSE(symbol.isNull());
    const DfxDataClass& g = *symbol.geometry();
    ASSERT_EQ(g.lines.size(), 4u);
    // named DASHED; named a linetype without dashes; on a dashed layer; plain
    EXPECT_EQ(g.lineDashed, (std::vector<bool>{true, false, false, false}));
    expectBox(symbol.bounds(), -5, -30, 100, 40);
}

TEST(DxfSymbolRead, ALinetypeDefinedAfterTheLineDoesNotDashIt)
{
    DfxDataClass g;
    g.setAttributes(DL_Attributes("0", 256, -1, -1, "LATE"));
    g.addLine(DL_LineData(0, 0, 0, 1, 1, 0));
    g.addLinetype(DL_LinetypeData("LATE", "", 0, 2, 1.0));
    g.addLine(DL_LineData(0, 0, 0, 1, 1, 0));
    EXPECT_EQ(g.lineDashed, (std::vector<bool>{false, true}));
}

TEST(DxfSymbolRead, CurvesGetExactBounds)
{
    DxfSymbol symbol(symbolData("curves.dxf"));
    const DfxDataClass& g = *symbol.geometry();
    EXPECT_EQ(g.arcs.size(), 1u);
    EXPECT_EQ(g.circles.size(), 1u);
    EXPECT_EQ(g.ellipses.size(), 2u);
    // quarter arc from (10, 0) to (0, 10); half ellipse at x 200 bulging to 185; y from the
    // half ellipse's major axis ends
    expectBox(symbol.bounds(), 0, -30, 200, 30);
}

TEST(DxfSymbolRead, ArcBoundsTable)
{
    struct Case {
        double a1, a2;
        float minX, minY, maxX, maxY;
    } cases[] = {
        {0, 90, 0, 0, 1, 1},                  // no extreme point strictly inside
        {220, 60, -0.766044f, -1, 1, 0.866025f},
        {30, 30, -1, -1, 1, 1},               // equal angles: a full turn
        {90, 270, -1, -1, 0, 1},
        {350, 10, 0.984808f, -0.173648f, 1, 0.173648f}, // across 0 degrees
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a1 << " to " << c.a2);
        expectBox(arcBounds(0, 0, 1, c.a1, c.a2), c.minX, c.minY, c.maxX, c.maxY);
    }
    expectBox(arcBounds(5, -5, 10, 0, 90), 5, -5, 15, 5);
}

TEST(DxfSymbolRead, EllipseBoundsTable)
{
    struct Case {
        double mx, my, ratio, e1, e2;
        float minX, minY, maxX, maxY;
    } cases[] = {
        {2, 0, 0.5, 0, 2 * M_PI, -2, -1, 2, 1},           // full, axis along x
        {0, 2, 0.5, 0, 2 * M_PI, -1, -2, 1, 2},           // full, axis along y
        {2, 0, 0.5, 0, M_PI, -2, 0, 2, 1},                // upper half
        {2, 0, 0.5, M_PI, 2 * M_PI, -2, -1, 2, 0},        // lower half
        {2, 0, 0.5, 0, M_PI / 2, 0, 0, 2, 1},             // first quarter
        // turned by 45 degrees: extent sqrt(a^2 cos^2 + b^2 sin^2) = sqrt(2.5) on both axes
        {std::sqrt(2.0), std::sqrt(2.0), 0.5, 0, 2 * M_PI, -1.581139f, -1.581139f, 1.581139f, 1.581139f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mx << "," << c.my << " " << c.e1 << " to " << c.e2);
        DfxDataClass g;
        g.addEllipse(DL_EllipseData(10, 20, 0, c.mx, c.my, 0, c.ratio, c.e1, c.e2));
        expectBox(g.bounds, 10 + c.minX, 20 + c.minY, 10 + c.maxX, 20 + c.maxY, 1e-3f);
    }
}

TEST(DxfSymbolRead, HeavyPolylinesKeepEveryVertexTheyCarry)
{
    // The first heavy polyline arrives with a vertex count of 0, the last with the count of
    // the light polyline before it (2): both must keep all their vertices.
    DxfSymbol symbol(symbolData("polylines.dxf"));
    const DfxDataClass& g = *symbol.geometry();
    ASSERT_EQ(g.polylines.size(), 4u);
    ASSERT_EQ(g.vertexLists.size(), 4u);
    const size_t expected[] = {4, 3, 2, 5};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(g.vertexLists[i].size(), expected[i]) << "polyline " << i;
        EXPECT_EQ(g.polylines[i].number, expected[i]) << "polyline " << i;
    }
    EXPECT_NE(g.polylines[0].flags, 0);
    EXPECT_EQ(g.polylines[1].flags, 0);
    EXPECT_DOUBLE_EQ(g.vertexLists[3][4].x, 340.0);
    expectBox(symbol.bounds(), 0, 0, 340, 30);
}

// A file that breaks off inside a heavy polyline still records how many vertices arrived,
// so that the stored symbol keeps them.
TEST(DxfSymbolRead, AHeavyPolylineCutOffByTheEndOfTheFileKeepsItsVertices)
{
    DxfSymbol symbol(symbolData("truncated_polyline.dxf"));
    const DfxDataClass& g = *symbol.geometry();
    ASSERT_EQ(g.polylines.size(), 1u);
    ASSERT_GE(g.vertexLists[0].size(), 2u);
    EXPECT_EQ(g.polylines[0].number, g.vertexLists[0].size());

    const std::string stored = storedText(symbol);
    auto copy = symbolFromXml(stored.c_str());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->geometry()->vertexLists[0].size(), g.vertexLists[0].size());
    EXPECT_EQ(copy->bounds().max.x, symbol.bounds().max.x);
}

TEST(DxfSymbolRead, ReplayedPolylinesStopAtTheirDeclaredCount)
{
    DfxDataClass g;
    g.addPolyline(polyline(3));
    for (int i = 0; i < 5; ++i)
        g.addVertex(DL_VertexData(i * 10.0, i * 100.0));
    ASSERT_EQ(g.vertexLists[0].size(), 3u);
    expectBox(g.bounds, 0, 0, 20, 200);
}

TEST(DxfSymbolRead, GeometryInsideBlocksIsIgnored)
{
    DxfSymbol symbol(symbolData("blocks.dxf"));
    EXPECT_FALSE(symbol.isNull());
    EXPECT_TRUE(symbol.geometry()->isEmpty());
    EXPECT_TRUE(symbol.bounds().isEmpty());
}

TEST(DxfSymbolRead, UnreadableAndEmptyFilesGiveEmptyGeometry)
{
    struct Case {
        QString path;
        bool readable;
    } cases[] = {
        {symbolData("empty.dxf"), true},
        {symbolData("not_a_drawing.dxf"), true},
        {symbolData("no_such_file.dxf"), false},
        {QStringLiteral(HOMEDESIGN_TEST_DATA), false}, // a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        testing::internal::CaptureStderr();
        DxfSymbol symbol(c.path);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(symbol.isNull());
        EXPECT_EQ(symbol.isReadable(), c.readable);
        EXPECT_TRUE(symbol.geometry()->isEmpty());
        EXPECT_TRUE(symbol.bounds().isEmpty());
        if (!c.readable) {
            EXPECT_EQ(err, c.path.toStdString() + " could not be opened.\n");
        }
    }
}

TEST(DxfSymbolRead, ADrawingDeclaringMoreThanItHoldsIsNotRead)
{
    // Its polyline count would make dxflib write far past the array it allocates.
    const QString path = symbolData("damaged_count.dxf");
    testing::internal::CaptureStderr();
    DxfSymbol symbol(path);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(symbol.isReadable());
    EXPECT_TRUE(symbol.geometry()->isEmpty());
    EXPECT_EQ(err, path.toStdString() + " is damaged and was not read.\n");
}

TEST(DxfSymbolRead, AnEmptyPathGivesASymbolWithoutGeometry)
{
    DxfSymbol symbol{QString()};
    EXPECT_TRUE(symbol.isNull());
    EXPECT_TRUE(symbol.bounds().isEmpty());
    EXPECT_TRUE(symbol.symbolUrl().isEmpty());
    symbol.setSymbolUrl(QStringLiteral("/innersymbol/pointlight"));
    EXPECT_EQ(symbol.symbolUrl(), QStringLiteral("/innersymbol/pointlight"));
}

// dxflib keeps the line before a line that starts with a NUL byte, where a plain line reader
// sees an empty one: a vertex count of 50,000,000 hidden that way made dxflib allocate and
// zero 1.6 GB. Drawings holding NUL bytes are not read.
TEST(DxfSymbolRead, ADrawingHoldingANulByteIsNotReadAndCostsNothing)
{
    const QString path = symbolData("hostile/dxf_count_check_bypass_nul.dxf");
    testing::internal::CaptureStderr();
    const DxfSymbol symbol(path);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(symbol.isReadable());
    EXPECT_TRUE(symbol.geometry()->isEmpty());

    const ChildOutcome child = runInChild([] { DxfSymbol warm(symbolData("lines.dxf")); },
                                          [&] { return DxfSymbol(path).isReadable() ? 1 : 0; });
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.result, 0);
    EXPECT_LT(child.peakGrowthKb, 4 * 1024);
    std::printf("peak memory growth reading the NUL-hidden count: %ld KiB\n", child.peakGrowthKb);
}

// Arc angles and ellipse parameters of 1e30 reach the integer sixteenths of a degree Qt
// takes: whole turns come off first, and the curve is drawn.
TEST(DxfSymbolRead, HugeCurveAnglesAreDrawn)
{
    for (const char* name : {"hostile/dxf_arc_angle_huge.dxf", "hostile/dxf_ellipse_param_huge.dxf"}) {
        const DxfSymbol symbol(symbolData(name));
        ASSERT_TRUE(symbol.isReadable()) << name;
        QImage icon = blankCanvas(64);
        QPainter painter(&icon);
        DxfSymbol::paintIcon(&painter, symbol.geometry(), 64, 4, 1);
        painter.end();
        EXPECT_GT(litCount(icon), 0) << name;
    }
}
