/*
 * Runs plans and symbols through the DXF exporter and judges the written file by what an
 * independent reader finds in it, so that exporter and test do not share the same mistake. Most
 * tests build a small plan in the current HomeDocument, call exported(), then count or measure the
 * JSON entities that come back. Positions in the file are millimetres from the minimum corner of
 * the document's bounds, while plans are built in metres, so expected points are shifted by that
 * corner and multiplied by 1000. The remaining tests look below the reader: at raw group and value
 * pairs, at the bytes of the writer, and at what is left on disk after a failure.
 */
#include "exchange/dxf/DxfCheck.h"
#include "plan2d/PlanSamples.h"
#include "support/FileSizeLimit.h"

#include "document/symbols/SymbolDefine.h"
#include "exchange/IExportManager.h"
#include "exchange/dxf/DxfExporter.h"
#include "exchange/dxf/DxfFileWriter.h"
#include "document/SymbolTestSupport.h"
#include "document/contents/HomeObject.h"
#include "document/home/HomeDocument.h"
#include "document/storage/ZipArchive.h"
#include "document/walls/HomeWall.h"
#include "document/symbols/DfxDataClass.h"
#include "foundation/Files.h"
#include "foundation/geometry/OrientedRect2d.h"

#include <dl_dxf.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

using namespace PlanSamples;

namespace {

// Coordinates are computed in float: judged within 0.01 mm.
constexpr double kTolerance = 0.01;

// Gives each test its own services and temporary folder around the one HomeDocument that the whole
// process shares. State that a test leaves in the document would reach the next test, which is why
// it is cleared both before and after.
class DxfExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Services left by an earlier fixture are dropped first. The new ones are registered
        // before the document is created or refilled, so they can already be looked up while that
        // happens.
        ServiceRegistry::instance()->reset();
        symbols = std::make_unique<ISymbolManager>();
        ServiceRegistry::instance()->registerService(symbols.get(), ISymbolManager::kServiceId);
        ServiceRegistry::instance()->registerService(&exports, IExportManager::kServiceId);
        // Only the first test in the process finds no current document. Later ones reuse it, so it
        // has to be emptied, given its defaults again and have its embedded symbols reloaded into
        // this fixture's new symbol manager.
        if (!HomeDocument::current()) {
            HomeDocument::createCurrent();
        } else {
            HomeDocument::current()->clear();
            HomeDocument::current()->createDefaults();
            symbols->loadEmbedSymbols(nullptr);
        }
        ASSERT_TRUE(dir.isValid());
    }

    void TearDown() override
    {
        // The document is cleared while the services are still registered. The registry is reset
        // after it, before the fixture's members are destroyed, because it was given plain
        // pointers to them.
        HomeDocument::current()->clear();
        ServiceRegistry::instance()->reset();
    }

    QString path(const char* name = "plan.dxf") const { return dir.filePath(QString::fromLatin1(name)); }

    // Opens a design of the tests' data ("main.xml" alone) as the program opens a design
    // file, in place of the current one.
    void loadDesign(const char* name)
    {
        // The same three steps as for a reused document in SetUp, so one test can load several
        // designs in a row without entities or symbols of the previous one staying behind.
        HomeDocument::current()->clear();
        HomeDocument::current()->createDefaults();
        symbols->loadEmbedSymbols(nullptr);
        ZipArchive archive;
        archive.addEntry(QStringLiteral("main.xml"),
                         readFileBytes(QStringLiteral(HOMEDESIGN_TEST_DATA "/dxf_export/") + QString::fromLatin1(name)));
        const QString file = dir.filePath(QStringLiteral("design.homx"));
        // A failed ASSERT returns from this helper alone; the calling test carries on with
        // whatever the document holds then.
        ASSERT_TRUE(archive.save(file));
        ASSERT_TRUE(HomeDocument::current()->load(file)) << name;
    }

    // Exports through the service as the tool panel does and reads the file back.
    QJsonObject exported(int* leftOut = nullptr)
    {
        // The service hands over ownership of the exporter, so each export runs on a new one and
        // its left-out count belongs to that run alone.
        std::unique_ptr<DxfExporter> exporter(IExportManager::service()->createDxfExporter());
        EXPECT_TRUE(exporter->exportFile(path()));
        if (leftOut)
            *leftOut = exporter->leftOutCount();
        QJsonObject read = checkDxf(path());
        // checkDxf returns an empty object when the checker fails, and an empty object also has no
        // "problems". Without this check an unreadable file would pass the next one.
        EXPECT_FALSE(read.isEmpty()) << "the checker could not read the file";
        EXPECT_TRUE(read.value("problems").toArray().isEmpty()) << QJsonDocument(read.value("problems").toArray()).toJson().constData();
        return read;
    }

    // An embedded symbol whose drawing is a w x h rectangle of lines, made from a DXF file.
    QString rectSymbol(double w, double h, const char* title = "box")
    {
        // The title becomes part of the file name and so may only hold characters that a file name
        // accepts. Using one title twice in a test overwrites the earlier DXF file.
        const QString file = dir.filePath(QString::fromLatin1(title) + ".dxf");
        DL_Dxf dxf;
        std::unique_ptr<DL_WriterA> out(dxf.out(file.toLocal8Bit().constData(), DL_Codes::AC1015));
        out->sectionEntities();
        const DL_Attributes a("0", 256, -1, "BYLAYER", 1.0);
        dxf.writeLine(*out, DL_LineData(0, 0, 0, w, 0, 0), a);
        dxf.writeLine(*out, DL_LineData(w, 0, 0, w, h, 0), a);
        dxf.writeLine(*out, DL_LineData(w, h, 0, 0, h, 0), a);
        dxf.writeLine(*out, DL_LineData(0, h, 0, 0, 0, 0), a);
        out->sectionEnd();
        out->dxfEOF();
        // The file has to be closed before the import, otherwise part of the text could still sit
        // in the stream's buffer.
        out->close();
        SymbolDefine* entry = symbols->importDxfSymbol(file);
        EXPECT_NE(entry, nullptr);
        // A failed import gives an empty URL besides the failed expectation, since an ASSERT
        // cannot be used in a function that returns a value.
        return entry ? entry->symbol()->symbolUrl() : QString();
    }

    // The registry holds pointers to this object and to the symbol manager below. Both belong to
    // the fixture and live for one test.
    IExportManager exports;
    std::unique_ptr<ISymbolManager> symbols;
    // Removes itself with its contents when the fixture is destroyed, so no test sees the files of
    // another.
    QTemporaryDir dir;
};

// Compares each axis by itself, so a point may be off by the tolerance in x and in y at once.
void expectNear(QPointF actual, QPointF expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), kTolerance);
    EXPECT_NEAR(actual.y(), expected.y(), kTolerance);
}

QList<QPointF> pointsOf(const QJsonObject& polyline)
{
    QList<QPointF> out;
    for (const QJsonValue& p : polyline.value("points").toArray())
        out << pointOf(p);
    return out;
}

// The corners of an oriented rectangle in millimetres from the origin, in outline order.
QList<QPointF> outlineMm(const OrientedRect2d& rect, Vector2 origin)
{
    // corners() does not go round the rectangle: its last two corners are swapped here, giving 0,
    // 1, 3, 2. In the plain order the outline would cross itself and could not be matched point by
    // point with an exported polyline.
    Vector2 c[4];
    rect.corners(c[0], c[1], c[2], c[3]);
    QList<QPointF> out;
    for (int i : {0, 1, 3, 2})
        out << QPointF((c[i].x - origin.x) * 1000.0, (c[i].y - origin.y) * 1000.0);
    return out;
}

} // namespace

// The frame of the file must be there even with nothing to draw. Sections and layers are compared
// as ordered lists, so a change of their order fails as well as a missing one.
TEST_F(DxfExportTest, EmptyDocumentGivesACompleteDrawing)
{
    const QJsonObject read = exported();
    EXPECT_EQ(read.value("version").toString(), "AC1015");
    EXPECT_EQ(stringList(read.value("sections")),
              QStringList({"HEADER", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}));
    const QStringList linetypes = stringList(read.value("linetypes"));
    for (const char* name : {"BYBLOCK", "BYLAYER", "CONTINUOUS"})
        EXPECT_TRUE(linetypes.contains(name, Qt::CaseInsensitive)) << name;
    QStringList layers = stringList(read.value("layers"));
    layers.removeAll("Defpoints"); // the reader adds it
    EXPECT_EQ(layers, QStringList({"0", "mainlayer", "objLayer"}));
    QStringList blocks = read.value("blocks").toObject().keys();
    // Sorted so that the comparison does not depend on the order in which the reader lists the
    // blocks.
    blocks.sort(Qt::CaseInsensitive);
    EXPECT_EQ(blocks, QStringList({"*Model_Space", "*Paper_Space", "*Paper_Space0"}));
    EXPECT_TRUE(read.value("entities").toArray().isEmpty());
}

TEST_F(DxfExportTest, ObjectsShareOneBlockPerSymbolAndSkipLampsAndUnknownSymbols)
{
    const QString url = rectSymbol(1000, 500);
    addObject(Vector2(1, 1), url);
    addObject(Vector2(3, 2), url);
    addObject(Vector2(2, 2), QStringLiteral("/innersymbol/no_such_symbol.dxf"));
    addLamp<HomeLampLight>(Vector2(5, 5));
    addLamp<HomePointLight>(Vector2(6, 6));

    const QJsonObject read = exported();
    const QString block = symbols->getSymbol(url)->blockName();
    EXPECT_EQ(stringList(read.value("block_records")).count(block), 1);
    // The three standard blocks of an empty drawing plus one for the symbol, although two objects
    // use it.
    EXPECT_EQ(read.value("blocks").toObject().keys().size(), 4);
    EXPECT_EQ(ofType(read.value("blocks").toObject().value(block), "LINE").size(), 4);
    const QList<QJsonObject> inserts = ofType(read.value("entities"), "INSERT");
    ASSERT_EQ(inserts.size(), 2);
    for (const QJsonObject& insert : inserts) {
        EXPECT_EQ(insert.value("name").toString(), block);
        EXPECT_EQ(insert.value("layer").toString(), "objLayer");
    }
    // With both inserts accounted for, a total of two proves that the lamps and the object with
    // the unknown symbol added nothing.
    EXPECT_EQ(read.value("entities").toArray().size(), 2);
}

// An insert places the block's origin, here the corner of the rectangle, while an object's
// position is its centre. The centre lies at (500, 250) in the block; turned by 90 degrees that is
// (-250, 500). Taken from the position (1000, 1000) it leaves the insertion point (1250, 500).
TEST_F(DxfExportTest, TurnedObjectIsInsertedSoItsCentreLiesOnItsPosition)
{
    const QString url = rectSymbol(1000, 500);
    addPillar(Vector2(0.2f, 0.2f)); // the bounds start at (0, 0)
    addObject(Vector2(1, 1), url, 90);
    // The expected point below holds only while the origin is (0, 0), so the bounds are pinned
    // down first.
    ASSERT_EQ(HomeDocument::current()->getBounds2d().min, Vector2(0, 0));

    const QList<QJsonObject> inserts = ofType(exported().value("entities"), "INSERT");
    ASSERT_EQ(inserts.size(), 1);
    expectNear(pointOf(inserts[0].value("insert")), QPointF(1250, 500));
    EXPECT_NEAR(inserts[0].value("rotation").toDouble(), 90, 1e-4);
    EXPECT_DOUBLE_EQ(inserts[0].value("xscale").toDouble(), 1);
}

TEST_F(DxfExportTest, DeletedAndPreviewEntitiesAreLeftOutButDeletedWallsSetTheOrigin)
{
    // Lies to the lower left of everything else. If deleted walls stopped counting for the bounds,
    // the minimum x would be near 0 and the check against -1.9 would fail.
    HomeWall* gone = addWall(Vector2(-2, -3), Vector2(-1, -3), 0.2f);
    gone->setAlive(false);
    HomeWall* kept = addWall(Vector2(0, 0), Vector2(2, 0), 0.2f);
    addWall(Vector2(0, 1), Vector2(2, 1), 0.2f)->setPreview(true);
    addPillar(Vector2(1, 2))->setAlive(false);
    addDoor(kept, 0.5f, 0.8f)->setAlive(false);

    const QJsonObject read = exported();
    const QList<QJsonObject> outlines = ofType(read.value("entities"), "LWPOLYLINE");
    ASSERT_EQ(outlines.size(), 1);
    EXPECT_TRUE(read.value("entities").toArray().size() == 1);
    const Vector2 origin = HomeDocument::current()->getBounds2d().min;
    EXPECT_LT(origin.x, -1.9f);
    const QList<QPointF> body = pointsOf(outlines[0]);
    const QList<QPointF> expected = outlineMm(kept->outline(), origin);
    ASSERT_EQ(body.size(), 4);
    for (int i = 0; i < 4; ++i)
        expectNear(body[i], expected[i]);
}

TEST_F(DxfExportTest, OpeningsAddJambsWithDiagonalsAndPillarsAreCrossed)
{
    HomeWall* wall = addWall(Vector2(0, 0), Vector2(5, 0), 0.24f);
    auto* door = addDoor(wall, 1, 0.9f);
    // Kind 2 is drawn as two sliding panels, which are polylines, and has no arcs.
    door->setDoorType(2);
    addWindow(wall, 3, 1.2f);
    addPillar(Vector2(2, 2));

    const QJsonObject read = exported();
    const QList<QJsonObject> polylines = ofType(read.value("entities"), "LWPOLYLINE");
    // body, 2 x 2 jambs, 2 sliding panels, 2 sashes, the pillar
    EXPECT_EQ(polylines.size(), 1 + 4 + 2 + 2 + 1);
    for (const QJsonObject& p : polylines) {
        EXPECT_TRUE(p.value("closed").toBool());
        EXPECT_EQ(p.value("points").toArray().size(), 4);
        EXPECT_EQ(p.value("layer").toString(), "mainlayer");
    }
    // 2 diagonals per jamb, 2 for the pillar; a window without offset has no side lines
    EXPECT_EQ(ofType(read.value("entities"), "LINE").size(), 4 * 2 + 2);
}

// Kind 0 draws one quarter circle and kind 1 draws two, while kinds 2 and 3 draw none. The side
// picks the quarter: for kind 0, sides 0 to 3 start at -180, -90, 90 and 0 degrees, and each arc
// ends 90 degrees further on.
TEST_F(DxfExportTest, HingedDoorArcsFollowKindAndSide)
{
    struct Case {
        int kind, side;
        QList<double> startAngles;
    } cases[] = {
        {0, 0, {-180}}, {0, 1, {-90}}, {0, 2, {90}}, {0, 3, {0}},
        {1, 0, {-90, 180}}, {1, 3, {0, 90}}, {2, 1, {}}, {3, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " side " << c.side);
        // Each case starts from an empty document, otherwise the arcs of earlier doors would be
        // counted too. The export overwrites the same file every time.
        HomeDocument::current()->clear();
        HomeDocument::current()->createDefaults();
        HomeWall* wall = addWall(Vector2(0, 0), Vector2(4, 0), 0.2f);
        HomeDoor* door = addDoor(wall, 1, 0.8f);
        door->setDoorType(c.kind);
        door->setOpenType(c.side);
        const QList<QJsonObject> arcs = ofType(exported().value("entities"), "ARC");
        // The size is asserted before the loop because arcs are matched with the listed angles by
        // index, in the order they stand in the file.
        ASSERT_EQ(arcs.size(), c.startAngles.size());
        for (int i = 0; i < arcs.size(); ++i) {
            // Angles are written as computed, not wrapped into [0, 360).
            EXPECT_NEAR(arcs[i].value("start_angle").toDouble(), c.startAngles[i], 1e-3);
            EXPECT_NEAR(arcs[i].value("end_angle").toDouble(), c.startAngles[i] + 90, 1e-3);
            // A door of 0.8 m has one leaf of 800 mm for kind 0, and two leaves of 400 mm, half
            // the width each, for kind 1.
            EXPECT_NEAR(arcs[i].value("radius").toDouble(), c.kind == 0 ? 800 : 400, kTolerance);
        }
    }
}

TEST_F(DxfExportTest, KindZeroDoorOnSideZeroSwingsFromItsFarEdge)
{
    HomeWall* wall = addWall(Vector2(0, 0), Vector2(4, 0), 0.2f);
    HomeDoor* door = addDoor(wall, 1, 0.8f);
    door->setDoorType(0);
    door->setOpenType(0);
    const Vector2 origin = HomeDocument::current()->getBounds2d().min;
    const QList<QJsonObject> arcs = ofType(exported().value("entities"), "ARC");
    ASSERT_EQ(arcs.size(), 1);
    // The opening starts at 1 m and is 0.8 m wide, so its far edge is at x 1.8; y 0 is the wall's
    // centre line.
    expectNear(pointOf(arcs[0].value("center")), QPointF((1.8 - origin.x) * 1000, (0 - origin.y) * 1000));
}

TEST_F(DxfExportTest, BayWindowGetsSideLinesAndShiftedSashes)
{
    HomeWall* wall = addWall(Vector2(0, 0), Vector2(4, 0), 0.2f);
    HomeWindow* window = addWindow(wall, 1, 1.2f);
    window->setScalarField("offset", 0.2f, true);
    // Taken after the last edit, because the exporter measures from the bounds as they are when it
    // runs.
    const Vector2 origin = HomeDocument::current()->getBounds2d().min;

    const QJsonObject read = exported();
    QList<QJsonObject> sides;
    for (const QJsonObject& line : ofType(read.value("entities"), "LINE")) {
        const QPointF a = pointOf(line.value("start")), b = pointOf(line.value("end"));
        if (std::abs(a.x() - b.x()) < kTolerance) // jamb diagonals are never vertical
            sides << line;
    }
    ASSERT_EQ(sides.size(), 2);
    for (const QJsonObject& side : sides) {
        const QPointF a = pointOf(side.value("start")), b = pointOf(side.value("end"));
        // The difference is signed: each side line has to start on the centre line and run 200 mm
        // towards positive y, the window's offset of 0.2 m.
        EXPECT_NEAR(b.y() - a.y(), 200, kTolerance);
        EXPECT_NEAR(a.y(), (0 - origin.y) * 1000, kTolerance);
    }
    // The first sash: x 0 to 0.6 from the opening, y -0.055 to -0.005 moved by 0.2.
    const QList<QJsonObject> polylines = ofType(read.value("entities"), "LWPOLYLINE");
    // The body, two jambs and two sashes in that order, which makes index 3 the first sash.
    ASSERT_EQ(polylines.size(), 1 + 2 + 2);
    const QList<QPointF> sash = pointsOf(polylines[3]);
    expectNear(sash[0], QPointF((1 - origin.x) * 1000, (0.145 - origin.y) * 1000));
    expectNear(sash[2], QPointF((1.6 - origin.x) * 1000, (0.195 - origin.y) * 1000));
}

// The plan and the 3D view put an offset wall's body towards the left normal; the export
// must draw the same wall, while the door marks stay on the centre line.
TEST_F(DxfExportTest, OffsetWallBodyAndJambsMatchThePlanButDoorMarksDoNot)
{
    HomeWall* wall = addWall(Vector2(0, 0), Vector2(4, 0), 0.2f);
    wall->setOffset(0.3f);
    HomeDoor* door = addDoor(wall, 1, 0.8f);
    door->setDoorType(0);
    door->setOpenType(3);
    const Vector2 origin = HomeDocument::current()->getBounds2d().min;

    const QList<QJsonObject> polylines = ofType(exported().value("entities"), "LWPOLYLINE");
    // The body, two jambs and the single leaf of a kind 0 door, in that order; the indexes below
    // depend on it.
    ASSERT_EQ(polylines.size(), 1 + 2 + 1);
    const QList<QPointF> body = pointsOf(polylines[0]);
    const QList<QPointF> plan = outlineMm(wall->outline(), origin);
    for (int i = 0; i < 4; ++i)
        expectNear(body[i], plan[i]);
    const QList<QPointF> jamb = pointsOf(polylines[1]);
    // Points 0 and 2 are opposite corners, so matching both y values shows that the jamb spans the
    // full thickness of the shifted wall.
    EXPECT_NEAR(jamb[0].y(), plan[0].y(), kTolerance);
    EXPECT_NEAR(jamb[2].y(), plan[2].y(), kTolerance);
    // The leaf, x 0 to 0.05 and y 0 to w from the opening's start on the centre line.
    const QList<QPointF> leaf = pointsOf(polylines[3]);
    expectNear(leaf[0], QPointF((1 - origin.x) * 1000, (0 - origin.y) * 1000));
    expectNear(leaf[2], QPointF((1.05 - origin.x) * 1000, (0.8 - origin.y) * 1000));
}

TEST_F(DxfExportTest, PolylineWritesTheVerticesItHoldsNotTheCountItDeclares)
{
    auto symbol = symbolFromXml(R"(<DxfSymbol symbolUrl="/innersymbol/sofa.dxf"><polys>
        <DL_PolylineData flags="1" number="7"><Vertex x="0" y="0"/><Vertex x="100" y="0"/>
        <Vertex x="100" y="50"/></DL_PolylineData></polys></DxfSymbol>)");
    ASSERT_TRUE(symbol);
    // The vertex list that was parsed has three entries despite the declared seven, so the export
    // below is tested on a real mismatch.
    ASSERT_EQ(symbol->geometry()->vertexLists.at(0).size(), 3u);
    {
        DL_Dxf dxf;
        std::unique_ptr<DL_WriterA> out(dxf.out(path().toLocal8Bit().constData(), DL_Codes::AC1015));
        out->sectionEntities();
        symbol->writeDxfEntities(dxf, *out, DL_Attributes("0", 0, -1, "BYBLOCK", 1.0));
        out->sectionEnd();
        out->dxfEOF();
        out->close();
    }
    const QJsonObject read = checkDxf(path());
    EXPECT_TRUE(read.value("problems").toArray().isEmpty());
    const QList<QJsonObject> polylines = ofType(read.value("entities"), "LWPOLYLINE");
    ASSERT_EQ(polylines.size(), 1);
    EXPECT_EQ(pointsOf(polylines[0]).size(), 3);
}

TEST_F(DxfExportTest, BlockNamesAreAcceptedTableNames)
{
    // Each character that is not accepted becomes one underscore, and so does the whole ".dxf"
    // ending in either case. "C:\sym\Bed.DXF" thus turns colon and backslash into two underscores
    // and gives "C__sym_Bed_". Braces are kept.
    struct Case {
        const char* url;
        const char* name;
    } cases[] = {
        {"/innersymbol/double_bed.dxf", "_innersymbol_double_bed_"},
        {"C:\\sym\\Bed.DXF", "C__sym_Bed_"},
        {"embed:{a=b,c};x?<y>|\"`*.dxf", "embed_{a_b_c}_x__y______"},
        // A line break in a name would split its line and shift every pair after it.
        {"embed:a\n0\nLINE\r.dxf", "embed_a_0_LINE__"},
        {"embed:tab\there\x7f\u2028.dxf", "embed_tab_here___"},
    };
    for (const Case& c : cases) {
        auto symbol = symbolFromXml(R"(<DxfSymbol><lines><DL_LineData x2="10" y2="10"/></lines></DxfSymbol>)");
        symbol->setSymbolUrl(QString::fromUtf8(c.url));
        EXPECT_EQ(symbol->blockName(), QString::fromUtf8(c.name)) << c.url;
    }
}

TEST_F(DxfExportTest, EveryBlockNameOfAnExportPassesTheChecker)
{
    // Embedded symbols carry a braced id and the title the user gave.
    addObject(Vector2(1, 1), rectSymbol(300, 200, "chair; big=1"));
    // exported() already fails on any problem the checker lists, a bad block name included, so
    // only the insert itself is left to count.
    const QJsonObject read = exported();
    EXPECT_EQ(ofType(read.value("entities"), "INSERT").size(), 1);
}

TEST_F(DxfExportTest, PathThatCannotBeOpenedFailsAndWritesNothing)
{
    std::unique_ptr<DxfExporter> exporter(IExportManager::service()->createDxfExporter());
    const QString missing = dir.filePath("no/such/folder/plan.dxf");
    // Captures the log of the export. The matching GetCapturedStderr() ends the capture and has to
    // be reached before another one starts.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(exporter->exportFile(missing));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot open file for writing."), std::string::npos);
    EXPECT_FALSE(QFile::exists(missing));
}

// A full disk, made by a file size limit: writes past it fail. The old drawing must survive
// and no temporary file may be left beside it.
TEST_F(DxfExportTest, WriteFailureReportsFalseAndKeepsTheOldFile)
{
    addWall(Vector2(0, 0), Vector2(4, 0), 0.2f);
    const QString target = path();
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old drawing");
    old.close();

    std::unique_ptr<DxfExporter> exporter(IExportManager::service()->createDxfExporter());
    // Starts as true, so that the expected false can only come from the export.
    bool written = true;
    {
        // The limit lives in this inner block only, so the files are examined after it is gone.
        // The drawing has to be longer than 4096 bytes for a write to fail at all; a plan that
        // fits would test nothing.
        FileSizeLimit limit(4096);
        written = exporter->exportFile(target);
    }

    EXPECT_FALSE(written);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old drawing"));
    // The whole folder is listed, so a leftover temporary file of any name is found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"plan.dxf"}));
}

// The writer under the export must make the same text as dxflib's own.
TEST_F(DxfExportTest, WriterTextEqualsDxflibs)
{
    // Both writers go through the same base class reference and receive identical calls, so any
    // difference in the files comes from the writers. The numbers cover zero, negative, very small
    // and very large values, and strings are passed both as char pointer and as std::string.
    const auto write = [](DL_WriterA& w) {
        for (double v : {0.0, 1.0, -2.5, 1234.56789, 1e-9, 3.0e12, -0.000123})
            w.dxfReal(10, v);
        w.dxfInt(5, 42);
        w.dxfInt(100, -7);
        w.dxfHex(5, 255);
        w.dxfString(2, "SECTION");
        w.dxfString(1001, std::string("ACAD"));
    };
    const QString ours = dir.filePath("ours.dxf");
    const QString theirs = dir.filePath("theirs.dxf");
    {
        DL_WriterA library(theirs.toLocal8Bit().constData(), DL_Codes::AC1015);
        write(library);
        library.close();
    }
    {
        DxfFileWriter writer(ours, DL_Codes::AC1015);
        write(writer);
        // The text is expected at its final path only after a successful commit, so this has to
        // come before the comparison.
        ASSERT_TRUE(writer.commit());
    }
    QFile a(ours), b(theirs);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

// Designs whose drawing once came out damaged. Whatever they hold, the file must read
// without a problem: pairs in step, finite numbers, handles that name records. The load keeps
// far-out numbers out of the document, so those come in through the code, as edits would.
TEST_F(DxfExportTest, HostileDesignsGiveSoundDrawings)
{
    // The argument is a null pointer that serves only to name the type; it is never dereferenced.
    // Entities come back in document order, which the indexes in the cases below rely on.
    const auto ofKind = [](auto* kind) {
        std::vector<decltype(kind)> found;
        for (HomeEntityBase* entity : HomeDocument::current()->entities())
            if (auto* e = dynamic_cast<decltype(kind)>(entity))
                found.push_back(e);
        return found;
    };
    // The ordinary wall with its door beside a hostile part is written whole: its body, two
    // jambs and the door leaf.
    constexpr int kWallOutlines = 1 + 2 + 1;
    // One design with the counts expected from it. An empty edit means the loaded design is
    // exported as it is; otherwise the edit runs after the load and puts in the number that the
    // load would keep out.
    struct Case {
        const char* design;
        int inserts;
        int outlines;
        int leftOut;
        const char* why;
        std::function<void()> edit;
    } cases[] = {
        {"export_symbol_url_newline.xml", 1, kWallOutlines, 0, "line breaks in a symbol URL shifted the pairs", {}},
        {"export_symbol_block_clash.xml", 2, 0, 0, "two URLs gave one block name", {}},
        {"export_huge_coordinates.xml", 0, kWallOutlines, 1, "a wall at 3e35 m came out as nan",
         [&] {
             // The second wall of the design is the one to spoil; at() throws if the design holds
             // fewer. The new ends are finite floats about 1e30 m apart, but the square of that
             // distance, 1e60, is far beyond the float limit of about 3.4e38.
             HomeWall* far = ofKind(static_cast<HomeWall*>(nullptr)).at(1);
             far->setPosition1({3e35f, 0});
             far->setPosition2({3.00001e35f, 0});
         }},
        {"export_object_scale_huge.xml", 0, kWallOutlines, 1, "an object scaled by 1e36 was inserted at inf",
         [&] { ofKind(static_cast<HomeObject*>(nullptr)).at(0)->setScale3d({1e36f, 1e36f, 1}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.design << ": " << c.why);
        loadDesign(c.design);
        if (c.edit)
            c.edit();
        // No export can count -1 parts, so a count that was never filled in shows up as a failure.
        int leftOut = -1;
        testing::internal::CaptureStderr();
        const QJsonObject read = exported(&leftOut);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(leftOut, c.leftOut);
        // Compares two truths: the log must mention omitted parts when there are some, and must
        // stay silent when there are none.
        EXPECT_EQ(log.find("left out of the DXF file") != std::string::npos, c.leftOut > 0) << log;
        const QList<QJsonObject> inserts = ofType(read.value("entities"), "INSERT");
        EXPECT_EQ(inserts.size(), c.inserts);
        for (const QJsonObject& insert : inserts)
            EXPECT_TRUE(read.value("blocks").toObject().contains(insert.value("name").toString()));
        EXPECT_EQ(ofType(read.value("entities"), "LWPOLYLINE").size(), c.outlines);
    }
}

TEST_F(DxfExportTest, SymbolsWhoseNamesClashDrawTheirOwnBlocks)
{
    loadDesign("export_symbol_block_clash.xml");
    const QJsonObject read = exported();
    QList<QJsonObject> inserts = ofType(read.value("entities"), "INSERT");
    ASSERT_EQ(inserts.size(), 2);
    // Puts the inserts in order of x, so that the test knows which object each belongs to without
    // relying on the order in the file. The design has the object with "embed:a/b.dxf" on the
    // left.
    std::sort(inserts.begin(), inserts.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return pointOf(a.value("insert")).x() < pointOf(b.value("insert")).x();
    });
    // Compared in lower case, because names in DXF tables do not differ by case alone. Cleaned up
    // by themselves, both URLs would give "embed_a_b_".
    EXPECT_NE(inserts[0].value("name").toString().toLower(), inserts[1].value("name").toString().toLower());
    // "embed:a/b.dxf" draws a line to x 1000, "embed:a_b.dxf" one to x 9.
    const double ends[] = {1000, 9};
    for (int i = 0; i < 2; ++i) {
        const QJsonValue block = read.value("blocks").toObject().value(inserts[i].value("name").toString());
        const QList<QJsonObject> lines = ofType(block, "LINE");
        ASSERT_EQ(lines.size(), 1);
        EXPECT_NEAR(pointOf(lines[0].value("end")).x(), ends[i], kTolerance);
    }
}

namespace {

// Splits a text DXF file into its pairs of lines, group code first and value second. Trimming
// removes the padding of the codes and any carriage return. The empty piece after the last line
// break has no partner and is dropped.
QList<QPair<QByteArray, QByteArray>> pairsOf(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QList<QPair<QByteArray, QByteArray>> pairs;
    for (int i = 0; i + 1 < lines.size(); i += 2)
        pairs.append({lines[i].trimmed(), lines[i + 1].trimmed()});
    return pairs;
}

// The first value of the group in the first record of the kind.
QByteArray valueIn(const QList<QPair<QByteArray, QByteArray>>& pairs, const char* record, const char* group)
{
    // Group 0 starts a new record, and its value is compared whole, so "STYLE" does not match
    // "DIMSTYLE". The table header that carries the name STYLE in group 2 does not match either. A
    // matching record without the wanted group does not end the search; a later one of the same
    // kind may supply the value.
    bool inRecord = false;
    for (const auto& pair : pairs) {
        if (pair.first == "0")
            inRecord = pair.second == record;
        else if (inRecord && pair.first == group)
            return pair.second;
    }
    return {};
}

} // namespace

// The dimension style once took its text style's handle from memory never written: each
// export differed and the handle named nothing.
TEST_F(DxfExportTest, DimensionStyleNamesTheTextStyleAndExportsRepeatExactly)
{
    HomeWall* wall = addWall(Vector2(0, 0), Vector2(4, 0), 0.2f);
    addDoor(wall, 1, 0.8f);
    addObject(Vector2(2, 1), rectSymbol(1000, 500));
    QByteArray files[2];
    // The same unchanged plan is exported twice by separate exporters. Their bytes must be equal,
    // so nothing that varies between runs, such as a time or a fresh random id, may enter the
    // file.
    for (QByteArray& bytes : files) {
        std::unique_ptr<DxfExporter> exporter(IExportManager::service()->createDxfExporter());
        ASSERT_TRUE(exporter->exportFile(path()));
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
    }
    EXPECT_EQ(files[0], files[1]);

    const auto pairs = pairsOf(path());
    EXPECT_EQ(valueIn(pairs, "STYLE", "2"), "standard");
    const QByteArray style = valueIn(pairs, "STYLE", "5");
    ASSERT_FALSE(style.isEmpty());
    // Group 5 holds the text style's own handle and group 340 of the dimension style refers to it,
    // so the two must be the same text.
    EXPECT_EQ(valueIn(pairs, "DIMSTYLE", "340"), style);
    EXPECT_TRUE(checkDxf(path()).value("problems").toArray().isEmpty());
}

// The last guard: a number that is not finite never reaches a file.
TEST_F(DxfExportTest, WriterRefusesNumbersThatAreNotFinite)
{
    for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        // One bad number after a good one has to spoil the whole file. The writer still exists
        // when the path is checked, so nothing may appear there even before it is destroyed.
        DxfFileWriter writer(path(), DL_Codes::AC1015);
        writer.dxfReal(10, 1.5);
        writer.dxfReal(20, bad);
        EXPECT_FALSE(writer.commit()) << bad;
        EXPECT_FALSE(QFile::exists(path()));
    }
}
