// Exporting a large plan as DXF against the floor of what its records cost: the entity records
// of the export's own file (closed outlines, diagonals, arcs, insertions), read back beforehand
// and written once each through the export's own file writer with the same numbers
// (Floor_Export), in the same run. The export works them out from the plan and writes every one
// of them through that writer too, after a dry run, with the tables and blocks before them.
// Printing a number costs more the more digits it has, so the floor writes exactly the
// export's numbers rather than numbers of its own.
// The plan: the large design of LargeDesign.h (10,000 walls, 5,000 openings, 5,000 furniture
// objects, and floor areas, which the drawing leaves out).
// Goal: Plan_Export within 1.2 times Floor_Export, each measured 9 times in turns with the other.

#include "CaseTimes.h"
#include "LargeDesign.h"

#include "document/home/DocumentRegistration.h"
#include "exchange/dxf/DxfExporter.h"
#include "exchange/dxf/DxfFileWriter.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QString path(const char* name)
{
    static QTemporaryDir dir;
    return dir.filePath(QString::fromLatin1(name));
}

// The records of a drawing's entity section as dxflib reads them, each with its layer and line
// type; those of its blocks are left out.
class EntityRecords : public DL_CreationAdapter
{
public:
    template<class Data>
    struct Record {
        Data data;
        DL_Attributes attributes;
    };
    struct Polyline : Record<DL_PolylineData> {
        std::vector<DL_VertexData> vertices;
    };

    void addBlock(const DL_BlockData&) override { m_inBlock = true; }
    void endBlock() override { m_inBlock = false; }
    void addPolyline(const DL_PolylineData& data) override { keep(polylines, {{data, getAttributes()}, {}}); }
    void addVertex(const DL_VertexData& data) override
    {
        if (!m_inBlock && !polylines.empty())
            polylines.back().vertices.push_back(data);
    }
    void addLine(const DL_LineData& data) override { keep(lines, {data, getAttributes()}); }
    void addArc(const DL_ArcData& data) override { keep(arcs, {data, getAttributes()}); }
    void addInsert(const DL_InsertData& data) override { keep(inserts, {data, getAttributes()}); }

    std::vector<Polyline> polylines;
    std::vector<Record<DL_LineData>> lines;
    std::vector<Record<DL_ArcData>> arcs;
    std::vector<Record<DL_InsertData>> inserts;

private:
    template<class R>
    void keep(std::vector<R>& records, R record)
    {
        if (!m_inBlock)
            records.push_back(std::move(record));
    }

    bool m_inBlock = false;
};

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
    EntityRecords records;
    DxfExporter exporter;
    if (!exporter.exportFile(path("records.dxf")) || !DL_Dxf().in(path("records.dxf").toStdString(), &records))
        std::abort();
    for (auto _ : state) {
        DL_Dxf dxf;
        DxfFileWriter out(path("floor.dxf"), DL_Codes::AC1015);
        if (!out.isOpen())
            std::abort();
        dxf.writeHeader(out);
        out.sectionEnd();
        out.sectionEntities();
        for (const EntityRecords::Polyline& polyline : records.polylines) {
            dxf.writePolyline(out, polyline.data, polyline.attributes);
            for (const DL_VertexData& vertex : polyline.vertices)
                dxf.writeVertex(out, vertex);
            dxf.writePolylineEnd(out);
        }
        for (const auto& line : records.lines)
            dxf.writeLine(out, line.data, line.attributes);
        for (const auto& arc : records.arcs)
            dxf.writeArc(out, arc.data, arc.attributes);
        for (const auto& insert : records.inserts)
            dxf.writeInsert(out, insert.data, insert.attributes);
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

    initializeInTurns(&argc, argv, 5);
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
