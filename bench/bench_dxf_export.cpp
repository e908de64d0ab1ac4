// Exporting a large plan as DXF against the floor of what the records cost: the same kinds and
// numbers of records (closed outlines, diagonals, arcs, insertions) with coordinates worked out
// beforehand, written once each through the export's own file writer (Floor_Export), in the
// same run. The export writes every one of them through that writer too, after a dry run.
// The plan: the large design of LargeDesign.h (10,000 walls, 5,000 openings, 5,000 furniture
// objects, and floor areas, which the drawing leaves out).
// Goal: Plan_Export within 1.2 times Floor_Export.

#include "CaseTimes.h"
#include "LargeDesign.h"

#include "document/home/DocumentRegistration.h"
#include "exchange/dxf/DxfExporter.h"
#include "exchange/dxf/DxfFileWriter.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/geometry/OrientedRect2d.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <dl_dxf.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QString path(const char* name)
{
    static QTemporaryDir dir;
    return dir.filePath(QString::fromLatin1(name));
}

// The records of the plan in millimetres, as the floor writes them.
struct Records {
    std::vector<std::array<Vector2, 4>> outlines;
    std::vector<std::array<Vector2, 2>> lines;
    std::vector<std::array<float, 4>> arcs; // centre x, y, radius, start angle
    std::vector<std::array<float, 3>> inserts; // x, y, angle
};

std::array<Vector2, 4> corners(const OrientedRect2d& rect)
{
    Vector2 c0, c1, c2, c3;
    rect.corners(c0, c1, c2, c3);
    return {c0 * 1000, c1 * 1000, c3 * 1000, c2 * 1000};
}

Records planRecords()
{
    Records r;
    std::vector<HomeEntityBase*> entities;
    HomeDocument::current()->collectEntities(entities, 0);
    for (HomeEntityBase* entity : entities) {
        if (auto* wall = dynamic_cast<HomeWall*>(entity)) {
            r.outlines.push_back(corners(wall->outline()));
            for (WallAttachment* opening : wall->attachments()) {
                const Vector2 s = wall->position1() + wall->axis() * opening->getPosition();
                const float w = opening->getWidth();
                for (float x0 : {-0.05f, w}) {
                    const auto c = corners(OrientedRect2d(Box2d(Vector2(x0, -0.12f), Vector2(x0 + 0.05f, 0.12f)), wall->axis(), s));
                    r.outlines.push_back(c);
                    r.lines.push_back({c[0], c[2]});
                    r.lines.push_back({c[1], c[3]});
                }
                if (opening->typeId() == 2) {
                    r.outlines.push_back(corners(OrientedRect2d(Box2d(Vector2(w - 0.05f, -w), Vector2(w, 0)), wall->axis(), s)));
                    r.arcs.push_back({s.x * 1000, s.y * 1000, w * 1000, wall->axis().angle() - 180});
                } else {
                    r.outlines.push_back(corners(OrientedRect2d(Box2d(Vector2(0, -0.055f), Vector2(w / 2, -0.005f)), wall->axis(), s)));
                    r.outlines.push_back(corners(OrientedRect2d(Box2d(Vector2(w / 2, 0.005f), Vector2(w, 0.055f)), wall->axis(), s)));
                }
            }
        } else if (auto* object = dynamic_cast<HomeObject*>(entity)) {
            const Vector2 p = object->getPosition2d() * 1000;
            r.inserts.push_back({p.x, p.y, object->getRotate().z});
        }
    }
    return r;
}

void Plan_Export(benchmark::State& state)
{
    for (auto _ : state) {
        DxfExporter exporter;
        if (!exporter.exportFile(path("plan.dxf")))
            std::abort();
    }
}

void Floor_Export(benchmark::State& state)
{
    const Records records = planRecords();
    const DL_Attributes attributes("mainlayer", 0, -1, "BYBLOCK", 1.0);
    for (auto _ : state) {
        DL_Dxf dxf;
        DxfFileWriter out(path("floor.dxf"), DL_Codes::AC1015);
        if (!out.isOpen())
            std::abort();
        dxf.writeHeader(out);
        out.sectionEnd();
        out.sectionEntities();
        for (const auto& outline : records.outlines) {
            dxf.writePolyline(out, DL_PolylineData(4, 0, 0, 1), attributes);
            for (const Vector2& v : outline)
                dxf.writeVertex(out, DL_VertexData(v.x, v.y, 0, 0));
            dxf.writePolylineEnd(out);
        }
        for (const auto& line : records.lines)
            dxf.writeLine(out, DL_LineData(line[0].x, line[0].y, 0, line[1].x, line[1].y, 0), attributes);
        for (const auto& arc : records.arcs)
            dxf.writeArc(out, DL_ArcData(arc[0], arc[1], 0, arc[2], arc[3], arc[3] + 90.0f), attributes);
        for (const auto& insert : records.inserts)
            dxf.writeInsert(out, DL_InsertData("_innersymbol_double_bed_", insert[0], insert[1], 0, 1, 1, 1, insert[2], 1, 1, 1, 1),
                            attributes);
        out.sectionEnd();
        dxf.writeObjects(out, "");
        dxf.writeObjectsEnd(out);
        out.dxfEOF();
        if (!out.commit())
            std::abort();
    }
}

} // namespace

BENCHMARK(Floor_Export)->Unit(benchmark::kMillisecond);
BENCHMARK(Plan_Export)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initAppDir();
    registerDocumentClasses();
    ISymbolManager library;
    ServiceRegistry::instance()->registerService(&library, ISymbolManager::kServiceId);
    HomeDocument::createCurrent();
    largeDesign::build();

    benchmark::Initialize(&argc, argv);
    const CaseTimes times = runBenchmarks();
    benchmark::Shutdown();
    reportCaseRatio(times, "dxf_export.export_per_floor", "Plan_Export", "Floor_Export", GoalBase::Floor, 1.2);
    // The floor writes a subset of the export's records through the same writer; a larger
    // floor file means the two have drifted apart and the ratio bounds nothing.
    const QFileInfo floor(path("floor.dxf")), plan(path("plan.dxf"));
    std::printf("floor file %lld bytes, export file %lld bytes\n", floor.size(), plan.size());
    if (floor.exists() && plan.exists() && floor.size() > plan.size()) {
        std::fprintf(stderr, "the floor writes more than the export\n");
        return 1;
    }
    HomeDocument::current()->clear();
    return 0;
}
