// What one entity holds, read and weighed as the program opens a design:
// - Load_AreaPoints/N: a design of one floor area of N points opened into the document (the
//   file checked, the area made with its points) by a fresh process, as the program opens its
//   first design: a process that loaded before would find memory its heap kept from the last
//   load for the smaller area and not for the larger one. Goal: a point costs at most 1.5 times
//   as much in an area of 40,000 points as in one of 5,000 (a search before each point made it
//   10 times).
// - Check_SharedModel: a design of 500 furniture objects that share one custom model of 100
//   parts (about half the units a design may hold), read and checked as opening checks it
//   (each entity weighed, the model's part list counted). Floor_Parse: the same file unpacked
//   and its entities parsed, with nothing weighed.
//   Goal: the check within 2 times its floor, so that weighing grows with the design's text
//   and not with the parts its objects name (each object counting the list again took 8 times).

#include "CaseTimes.h"
#include "DesignServices.h"

#include "document/home/DesignFile.h"
#include "document/storage/EmbedFile.h"
#include "document/storage/ZipArchive.h"
#include "foundation/Files.h"
#include "foundation/XmlFile.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/resource.h>

namespace {

constexpr int kSmallArea = 5000;
constexpr int kLargeArea = 40000;
constexpr int kObjects = 500;
constexpr int kModelParts = 100;

QString path(const QString& name)
{
    static QTemporaryDir dir;
    return dir.filePath(name);
}

void writeDesign(const QString& file, const QByteArray& entities, const std::vector<ZipEntry>& embedded = {})
{
    ZipArchive archive;
    archive.addEntry("main.xml", "<HomeDocument docVersion=\"2.0\"><entities>" + entities
                                     + "</entities><embedSymbols/><envs/><layers/></HomeDocument>");
    for (const ZipEntry& entry : embedded)
        archive.addEntry(entry.name, entry.data);
    if (!archive.save(file))
        std::abort();
}

// A floor of n points round a circle of 10 m.
QString areaDesign(int n)
{
    const QString file = path(QStringLiteral("area_%1.homx").arg(n));
    if (!fileExists(file)) {
        QByteArray points;
        for (int i = 0; i < n; ++i) {
            const double angle = 2 * M_PI * i / n;
            points += "<HomeAreaPoint position=\"" + QByteArray::number(10 * std::cos(angle), 'f', 4) + ","
                      + QByteArray::number(10 * std::sin(angle), 'f', 4) + "\"/>";
        }
        writeDesign(file, "<HomeArea saveId=\"1\"><points>" + points + "</points></HomeArea>");
    }
    return file;
}

// The part list of a model and the mesh its parts name (any bytes: the design is not shown).
QString sharedModelDesign()
{
    const QString file = path(QStringLiteral("objects.homx"));
    if (!fileExists(file)) {
        const QByteArray mesh("a mesh");
        const QString meshName = embedFileName(mesh, "mesh");
        QByteArray parts;
        for (int i = 0; i < kModelParts; ++i)
            parts += "<FbxObjectEntity refMesh=\"" + meshName.toUtf8() + "\" objectName=\"p" + QByteArray::number(i)
                     + "\"/>";
        const QByteArray list = "<entities>" + parts + "</entities>";
        const QString listName = embedFileName(list, "metascene");
        QByteArray objects;
        for (int i = 0; i < kObjects; ++i)
            objects += "<HomeObject saveId=\"" + QByteArray::number(i + 1) + "\" position=\"" + QByteArray::number(i % 100)
                       + "," + QByteArray::number(i / 100) + ",0\" customModel=\"" + listName.toUtf8() + "\"/>";
        writeDesign(file, objects, {{"embed/" + meshName, mesh}, {"embed/" + listName, list}});
    }
    return file;
}

// The processor time this thread spent in the program itself: the kernel's share, most of it
// the first touch of fresh memory, grows with what a load makes, as in any process, and on
// the development machines it is several times the rest.
double userSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) * 1e-6;
}

// The fresh process, started as "--load <file>": opens the design as the program does and
// replies with the seconds the load took.
const char* const kFreshLoad = "--load";

int loadFresh(int argc, char** argv)
{
    QApplication app(argc, argv);
    DesignServices services;
    const double start = userSeconds();
    if (!HomeDocument::current()->load(QString::fromLocal8Bit(argv[2])))
        return 1;
    freshProcess::reply(std::to_string(userSeconds() - start));
    return 0;
}

void Load_AreaPoints(benchmark::State& state)
{
    const std::string file = areaDesign(int(state.range(0))).toLocal8Bit().toStdString();
    for (auto _ : state) {
        const freshProcess::Reply reply = freshProcess::run({kFreshLoad, file});
        if (!reply.exitedCleanly || reply.text.empty()) {
            state.SkipWithError("the fresh process failed");
            return;
        }
        state.SetIterationTime(std::atof(reply.text.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Check_SharedModel(benchmark::State& state)
{
    const QString file = sharedModelDesign();
    for (auto _ : state) {
        const DesignFile design(file);
        if (!design.isReadable())
            std::abort();
    }
}

void Floor_Parse(benchmark::State& state)
{
    const QString file = sharedModelDesign();
    for (auto _ : state) {
        ZipArchive archive(file);
        XmlPartedDocument xml;
        if (!xml.parse(archive.takeEntryData(QStringLiteral("main.xml")), DesignFile::kEntitiesSection, "floor"))
            std::abort();
    }
}

} // namespace

BENCHMARK(Load_AreaPoints)->Arg(kSmallArea)->Arg(kLargeArea)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Floor_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(Check_SharedModel)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], kFreshLoad) == 0)
        return loadFresh(argc, argv);
    QApplication app(argc, argv);
    DesignServices services;
    // The program has checked a design before it checks the next: what the first check makes
    // for good (the forms a save writes) stays, and the heap's top with it. Without one, the
    // floor run first meets a heap that gives its pages back to the system at each free and
    // takes them fresh at the next parse, ten times its cost.
    if (!DesignFile(sharedModelDesign()).isReadable())
        return 1;

    initializeInTurns(&argc, argv, 3);
    const CaseTimes times = runBenchmarks();
    benchmark::Shutdown();
    const auto small = times.find("Load_AreaPoints/" + std::to_string(kSmallArea));
    const auto large = times.find("Load_AreaPoints/" + std::to_string(kLargeArea));
    if (small != times.end() && large != times.end())
        reportGoalAtMost("entity_holdings.area_point_40000_per_5000", GoalBase::Reference,
                         (large->second / kLargeArea) / (small->second / kSmallArea), 1.5);
    reportCaseRatio(times, "entity_holdings.check_per_parse", "Check_SharedModel", "Floor_Parse", GoalBase::Floor, 2);
    return 0;
}
