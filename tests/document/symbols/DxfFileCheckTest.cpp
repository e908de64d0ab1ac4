#include "document/SymbolTestSupport.h"

#include "document/symbols/DxfFileCheck.h"
#include "support/ChildProcess.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts the items dxflib hands over from the arrays it allocated for declared counts: the
// vertices of light polylines (delivered right after their polyline, before the entity's
// section ends), spline knots, control and fit points, leader vertices.
class HandedOverCounter : public DL_CreationAdapter
{
public:
    long long items = 0;

    void addPolyline(const DL_PolylineData&) override { m_inPolyline = true; }
    void addVertex(const DL_VertexData&) override { items += m_inPolyline ? 1 : 0; }
    void endSection() override { m_inPolyline = false; }
    void addKnot(const DL_KnotData&) override { ++items; }
    void addControlPoint(const DL_ControlPointData&) override { ++items; }
    void addFitPoint(const DL_FitPointData&) override { ++items; }
    void addLeaderVertex(const DL_LeaderVertexData&) override { ++items; }

private:
    bool m_inPolyline = false;
};

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

std::string vertices(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "10\n" + std::to_string(i) + "\n20\n0\n";
    return text;
}

} // namespace

// The check follows dxflib's counts as dxflib keeps them: for each drawing, what it says
// dxflib hands over is what dxflib hands over, and a drawing is read only when neither that
// nor what dxflib allocates exceeds the groups it holds.
TEST(DxfFileCheck, FollowsTheCountsAsDxflibKeepsThem)
{
    const std::string entities = "0\nSECTION\n2\nENTITIES\n";
    const std::string end = "0\nENDSEC\n0\nEOF\n";
    struct Case {
        const char* what;
        std::string text;
        bool safe;
    } cases[] = {
        {"a sound light polyline", entities + "0\nLWPOLYLINE\n90\n3\n" + vertices(3) + end, true},
        {"a count beyond the file, entity started by code 0",
         entities + "0\nLWPOLYLINE\n90\n5000\n" + vertices(1) + end, false},
        {"a count beyond the file, entity started by code 9",
         entities + "9\nLWPOLYLINE\n90\n5000\n" + vertices(1) + end, false},
        {"a file ending after a group code gives it the value before",
         entities + "0\nLWPOLYLINE\n8\n5000\n90\n", false},
        {"a name with a trailing blank starts no light polyline", entities + "0\nLWPOLYLINE \n90\n5000\n" + end,
         true},
        {"light polylines declaring no count hand the last one's vertices over again",
         entities + "0\nLWPOLYLINE\n90\n40\n" + vertices(40) + repeated("0\nLWPOLYLINE\n", 40) + end, false},
        {"a light polyline's count shrinks to the vertices it read",
         entities + "0\nLWPOLYLINE\n90\n12\n" + vertices(2) + repeated("0\nLWPOLYLINE\n", 5) + end, true},
        {"splines declaring no counts hand the last one's items over again",
         entities + "0\nSPLINE\n72\n12\n73\n8\n74\n0\n" + repeated("40\n0\n", 12) + vertices(8)
             + repeated("9\nSPLINE\n", 20) + end,
         false},
        {"leaders declaring no count hand the last one's vertices over again",
         entities + "0\nLEADER\n76\n30\n" + vertices(30) + repeated("0\nLEADER\n", 30) + end, false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("case.dxf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text.data(), static_cast<qint64>(c.text.size()));
        file.close();

        HandedOverCounter counter;
        DL_Dxf dxf;
        ASSERT_TRUE(dxf.in(path.toStdString(), &counter));
        EXPECT_EQ(dxfReadCost(path.toStdString()).handedOver, counter.items);
        EXPECT_EQ(dxfFileIsSafeToRead(path.toStdString()), c.safe);
    }
}

// 76 bytes declare a light polyline of 100,000,000 vertices after group code 9, which starts
// an entity in dxflib as code 0 does: dxflib would allocate and zero 3.2 GB.
TEST(DxfFileCheck, APolylineStartedByCode9IsRefusedAndCostsNothing)
{
    const QString path = symbolData("hostile/dxf_code9_lwpolyline_100M.dxf");
    ASSERT_FALSE(dxfFileIsSafeToRead(path.toStdString()));

    const ChildOutcome child = runInChild([] { DxfSymbol warm(symbolData("lines.dxf")); }, [&] {
        testing::internal::CaptureStderr();
        const bool readable = DxfSymbol(path).isReadable();
        const bool refused = testing::internal::GetCapturedStderr().find("is damaged") != std::string::npos;
        return readable ? 1 : refused ? 0 : 2;
    });
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.result, 0);
    EXPECT_LT(child.peakGrowthKb, 4 * 1024);
    std::printf("peak memory growth reading the code-9 polyline: %ld KiB\n", child.peakGrowthKb);
}
