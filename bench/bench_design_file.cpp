// Saving and opening a large design (LargeDesign.h) against the floor of what its file format
// costs, in the same run:
// - Design_Save: the document saved; Floor_Save: the same "main.xml" bytes deflated into an
//   archive file by the program's own archive writer, which is the last step of the save.
// - Design_Load: the design read into a new document; Floor_Load: the same file unpacked and
//   its text parsed as the load parses it, with nothing built from it.
// - Design_ColdLoad: a fresh process whose first work after start-up is reading the design;
//   Floor_ColdLoad: a fresh process that only unpacks the file. Both are timed from the start
//   of the process until it replies (median_ms). The fresh process also tells how long its
//   load took (load_median_ms); the goal is within 3 times the warm Design_Load, stated after
//   the run.
// - Design_Clear: the design cleared (the New command); Floor_Clear: its entities destroyed one
//   by one in the same order without a document.
// Goals, after the run: save within 2 times its floor, load within 3 times its floor, the cold load
// within 3 times the warm one, and clearing within 1.5 times its floor.

#include "CaseTimes.h"
#include "DesignServices.h"
#include "FreshProcess.h"
#include "LargeDesign.h"

#include "document/storage/ZipArchive.h"
#include "foundation/Files.h"
#include "foundation/WeakRef.h"
#include "foundation/XmlFile.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// What each case measured by hand, over all its runs.
std::map<std::string, std::vector<double>> s_samples;

QString path(const char* name)
{
    static QTemporaryDir dir;
    return dir.filePath(QString::fromLatin1(name));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The archive's "main.xml", as saved.
const QByteArray& mainXml()
{
    static const QByteArray text = [] {
        largeDesign::build();
        if (!HomeDocument::current()->save(path("design.homx")))
            std::abort();
        return ZipArchive(path("design.homx")).entryData(QStringLiteral("main.xml"));
    }();
    return text;
}

void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(mainXml().size()));
}

// Both sides of the save run once before they are timed: a process's first save also pays for
// fresh memory, which the cold load measures, and whichever side ran first would carry it.
void Design_Save(benchmark::State& state)
{
    mainXml();
    // The cases run in turns, and the one before may have left the document empty or new.
    largeDesign::build();
    const auto save = [] {
        if (!HomeDocument::current()->save(path("save.homx")))
            std::abort();
    };
    save();
    for (auto _ : state)
        save();
    setBytes(state);
}

void Floor_Save(benchmark::State& state)
{
    ZipArchive archive;
    archive.addEntry(QStringLiteral("main.xml"), mainXml());
    const auto save = [&archive] {
        if (!archive.save(path("floor.zip")))
            std::abort();
    };
    save();
    for (auto _ : state)
        save();
    setBytes(state);
}

void Design_Load(benchmark::State& state)
{
    mainXml();
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        largeDesign::newDesign();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!HomeDocument::current()->load(path("design.homx")))
            std::abort();
        times.push_back(millisecondsSince(start));
    }
    if (HomeDocument::current()->entities().size() != static_cast<std::size_t>(largeDesign::kEntities))
        std::abort();
    s_samples["warm"].insert(s_samples["warm"].end(), times.begin(), times.end());
    setBytes(state);
}

void Floor_Load(benchmark::State& state)
{
    mainXml();
    for (auto _ : state) {
        ZipArchive archive(path("design.homx"));
        XmlPartedDocument xml;
        if (!xml.parse(archive.takeEntryData(QStringLiteral("main.xml")), "entities", "floor"))
            std::abort();
    }
    setBytes(state);
}

// The fresh processes, started as "--fresh-load <file>" and "--fresh-unzip <file>".
const char* const kFreshLoad = "--fresh-load";
const char* const kFreshUnzip = "--fresh-unzip";

// Reads the design as the program opens one, and replies with the milliseconds the load took.
int loadFresh(int argc, char** argv)
{
    QApplication app(argc, argv);
    DesignServices services;
    const auto start = std::chrono::steady_clock::now();
    if (!HomeDocument::current()->load(QString::fromLocal8Bit(argv[2])))
        return 1;
    freshProcess::reply(std::to_string(millisecondsSince(start)));
    return 0;
}

int unzipFresh(const char* file)
{
    if (!ZipArchive(QString::fromLocal8Bit(file)).hasEntry(QStringLiteral("main.xml")))
        return 1;
    freshProcess::reply("unpacked");
    return 0;
}

// Runs the fresh process once per iteration; the times land in s_samples under `name`.
void runFresh(benchmark::State& state, const char* mode, const std::string& name)
{
    mainXml();
    const std::string file = path("design.homx").toLocal8Bit().toStdString();
    std::vector<double> times, replies;
    for (auto _ : state) {
        const freshProcess::Reply reply = freshProcess::run({mode, file});
        if (reply.text.empty() || !reply.exitedCleanly) {
            state.SkipWithError("the fresh process failed");
            return;
        }
        state.SetIterationTime(reply.seconds);
        times.push_back(reply.seconds * 1000);
        replies.push_back(std::atof(reply.text.c_str()));
    }
    state.counters["median_ms"] = median(times);
    s_samples[name].insert(s_samples[name].end(), times.begin(), times.end());
    if (std::strcmp(mode, kFreshLoad) == 0) {
        state.counters["load_median_ms"] = median(replies);
        s_samples["cold"].insert(s_samples["cold"].end(), replies.begin(), replies.end());
    }
}

void Design_ColdLoad(benchmark::State& state)
{
    runFresh(state, kFreshLoad, "coldProcess");
}

void Floor_ColdLoad(benchmark::State& state)
{
    runFresh(state, kFreshUnzip, "coldFloor");
}

void Design_Clear(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        largeDesign::build();
        state.ResumeTiming();
        HomeDocument::current()->clear();
        state.PauseTiming();
        HomeDocument::current()->createDefaults();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * largeDesign::kEntities);
}

void Floor_Clear(benchmark::State& state)
{
    largeDesign::newDesign();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<HomeEntityBase*> entities;
        for (int i = 0; i < largeDesign::kRooms; ++i)
            largeDesign::addRoom(i, &entities);
        // Destroying one may end another, as in the document.
        const std::vector<WeakRef<HomeEntityBase>> held(entities.begin(), entities.end());
        state.ResumeTiming();
        for (const WeakRef<HomeEntityBase>& entity : held) {
            if (entity)
                entity->destroy();
        }
    }
    state.SetItemsProcessed(state.iterations() * largeDesign::kEntities);
}

} // namespace

BENCHMARK(Floor_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(Design_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(Design_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor_ColdLoad)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Design_ColdLoad)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Floor_Clear)->Unit(benchmark::kMillisecond);
BENCHMARK(Design_Clear)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A fresh process of a cold benchmark starts as the program does.
    if (argc == 3 && std::strcmp(argv[1], kFreshLoad) == 0)
        return loadFresh(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], kFreshUnzip) == 0)
        return unzipFresh(argv[2]);

    QApplication app(argc, argv);
    DesignServices services;

    initializeInTurns(&argc, argv, 3);
    const CaseTimes times = runBenchmarks();
    benchmark::Shutdown();
    reportCaseRatio(times, "design_file.save_per_floor", "Design_Save", "Floor_Save", GoalBase::Floor, 2);
    reportCaseRatio(times, "design_file.load_per_floor", "Design_Load", "Floor_Load", GoalBase::Floor, 3);
    reportCaseRatio(times, "design_file.clear_per_floor", "Design_Clear", "Floor_Clear", GoalBase::Floor, 1.5);
    if (s_samples.count("coldProcess") && s_samples.count("coldFloor"))
        std::printf("fresh process loading / fresh process unpacking = %.2f\n",
                    median(s_samples["coldProcess"]) / median(s_samples["coldFloor"]));
    // The warm load is the same work in a process that has loaded before: a reference.
    if (s_samples.count("cold") && s_samples.count("warm"))
        reportGoalAtMost("design_file.cold_per_warm_load", GoalBase::Reference,
                         median(s_samples["cold"]) / median(s_samples["warm"]), 3);
    return 0;
}
