/*
 * Sends DXF symbols through their XML form and back, checking which parts of the geometry survive
 * and how the stored text is laid out. Some tests load drawings from fixture files, pass them
 * through roundTrip and compare the copy record by record. Others feed hand-written elements to
 * symbolFromXml to see how missing, surplus or reordered parts are read. Numbers come back only to
 * the stored count of decimals, and dashing does not come back at all.
 */
#include "document/SymbolTestSupport.h"

#include "document/symbols/DfxDataClass.h"

#include <gtest/gtest.h>

namespace {

// The temporary string from storedText lives until the end of the full expression, so its c_str()
// stays valid while symbolFromXml parses it. The result is owned by the caller.
std::unique_ptr<DxfSymbol> roundTrip(const DxfSymbol& symbol)
{
    return symbolFromXml(storedText(symbol).c_str());
}

// Half a unit in the twelfth decimal, the largest error that rounding to twelve decimals can
// introduce.
constexpr double kStoredPrecision = 5e-13;

} // namespace

TEST(DxfSymbolXml, StoredSymbolsReadBackTheSameGeometryAllSolid)
{
    for (const char* file : {"lines.dxf", "curves.dxf", "polylines.dxf"}) {
        SCOPED_TRACE(file);
        DxfSymbol original(symbolData(file));
        original.setSymbolUrl(QStringLiteral("embed:{1}_沙发.dxf"));
        auto copy = roundTrip(original);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->symbolUrl(), original.symbolUrl());
        const DfxDataClass& a = *original.geometry();
        const DfxDataClass& b = *copy->geometry();
        ASSERT_EQ(b.lines.size(), a.lines.size());
        for (size_t i = 0; i < a.lines.size(); ++i) {
            EXPECT_NEAR(b.lines[i].x1, a.lines[i].x1, kStoredPrecision);
            EXPECT_NEAR(b.lines[i].y2, a.lines[i].y2, kStoredPrecision);
            // The first line of lines.dxf is dashed in the original, yet its copy is solid: the
            // dash flag is not part of the stored form.
            EXPECT_FALSE(b.lineDashed[i]);
        }
        ASSERT_EQ(b.arcs.size(), a.arcs.size());
        for (size_t i = 0; i < a.arcs.size(); ++i) {
            EXPECT_NEAR(b.arcs[i].radius, a.arcs[i].radius, kStoredPrecision);
            EXPECT_NEAR(b.arcs[i].angle2, a.arcs[i].angle2, kStoredPrecision);
        }
        ASSERT_EQ(b.circles.size(), a.circles.size());
        ASSERT_EQ(b.ellipses.size(), a.ellipses.size());
        for (size_t i = 0; i < a.ellipses.size(); ++i) {
            EXPECT_NEAR(b.ellipses[i].my, a.ellipses[i].my, kStoredPrecision);
            EXPECT_NEAR(b.ellipses[i].ratio, a.ellipses[i].ratio, kStoredPrecision);
            EXPECT_NEAR(b.ellipses[i].angle2, a.ellipses[i].angle2, kStoredPrecision);
        }
        ASSERT_EQ(b.polylines.size(), a.polylines.size());
        for (size_t i = 0; i < a.polylines.size(); ++i) {
            EXPECT_EQ(b.polylines[i].flags, a.polylines[i].flags);
            EXPECT_EQ(b.polylines[i].number, a.polylines[i].number);
            ASSERT_EQ(b.vertexLists[i].size(), a.vertexLists[i].size());
            EXPECT_FALSE(b.polylineDashed[i]);
        }
        // Unlike the coordinates above, the boxes must match exactly, without a tolerance.
        EXPECT_EQ(b.bounds.min, a.bounds.min);
        EXPECT_EQ(b.bounds.max, a.bounds.max);
    }
}

TEST(DxfSymbolXml, ElementLayoutAndTwelveDecimals)
{
    auto symbol = symbolFromXml(R"(<DxfSymbol symbolUrl="u"><lines>
        <DL_LineData x1="1.5" y1="0.1234567890123456" x2="-2" y2="3"/></lines>
        <polys><DL_PolylineData flags="1" number="1"><Vertex x="7" y="8"/></DL_PolylineData></polys>
        </DxfSymbol>)");
    ASSERT_TRUE(symbol);
    // The sixteen decimals of y1 are cut to twelve, and whole numbers are padded with zeros. All
    // five groups are written in a fixed order, so arcs, circles and ellipses appear as empty
    // elements although the input had none.
    EXPECT_EQ(storedText(*symbol),
              "<DxfSymbol symbolUrl=\"u\"><lines>"
              "<DL_LineData x1=\"1.500000000000\" y1=\"0.123456789012\" x2=\"-2.000000000000\" y2=\"3.000000000000\"/>"
              "</lines><arcs/><circles/><polys><DL_PolylineData flags=\"1\" number=\"1\">"
              "<Vertex x=\"7.000000000000\" y=\"8.000000000000\"/></DL_PolylineData></polys><ellipses/></DxfSymbol>");
}

TEST(DxfSymbolXml, AnEmptySymbolStoresFiveEmptyGroups)
{
    DxfSymbol empty(symbolData("empty.dxf"));
    EXPECT_EQ(storedText(empty),
              "<DxfSymbol symbolUrl=\"\"><lines/><arcs/><circles/><polys/><ellipses/></DxfSymbol>");
    auto copy = roundTrip(empty);
    EXPECT_TRUE(copy->geometry()->isEmpty());
    EXPECT_TRUE(copy->bounds().isEmpty());
}

TEST(DxfSymbolXml, StoredVertexCountLimitsTheVerticesRead)
{
    struct Case {
        const char* polyline;
        size_t vertices;
    } cases[] = {
        {R"(<DL_PolylineData flags="0" number="4">)", 4},
        {R"(<DL_PolylineData flags="0" number="0">)", 0},
        {R"(<DL_PolylineData number="2" flags="1">)", 2}, // attribute order does not matter
        {R"(<DL_PolylineData flags="1">)", 0},            // a missing count reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.polyline);
        std::string xml = std::string("<DxfSymbol><polys>") + c.polyline;
        // Each case offers six vertices, more than any count declares, so the number kept shows
        // the limit at work: with number="4", vertices 0 to 3 stay and the last two are dropped.
        for (int i = 0; i < 6; ++i)
            xml += "<Vertex x=\"" + std::to_string(i) + "\" y=\"1\"/>";
        xml += "</DL_PolylineData></polys></DxfSymbol>";
        auto symbol = symbolFromXml(xml.c_str());
        ASSERT_TRUE(symbol);
        ASSERT_EQ(symbol->geometry()->vertexLists.size(), 1u);
        EXPECT_EQ(symbol->geometry()->vertexLists[0].size(), c.vertices);
    }
    auto reordered = symbolFromXml(R"(<DxfSymbol><polys><DL_PolylineData number="2" flags="1"/></polys></DxfSymbol>)");
    EXPECT_EQ(reordered->geometry()->polylines[0].flags, 1);
}

TEST(DxfSymbolXml, MissingGroupsAndAttributesReadAsEmptyAndZero)
{
    auto symbol = symbolFromXml(R"(<DxfSymbol><circles><DL_CircleData cx="4" radius="2"/></circles></DxfSymbol>)");
    ASSERT_TRUE(symbol);
    EXPECT_TRUE(symbol->symbolUrl().isEmpty());
    const DfxDataClass& g = *symbol->geometry();
    EXPECT_TRUE(g.lines.empty());
    EXPECT_TRUE(g.ellipses.empty());
    ASSERT_EQ(g.circles.size(), 1u);
    // The absent cy reads as 0, which puts the circle at (4, 0). With radius 2 its box runs from
    // (2, -2) to (6, 2).
    EXPECT_EQ(g.circles[0].cy, 0.0);
    EXPECT_EQ(symbol->bounds().min, Vector2(2, -2));
    EXPECT_EQ(symbol->bounds().max, Vector2(6, 2));
}
