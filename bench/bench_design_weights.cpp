// What each kind a design can hold costs per unit of the design budget, against a pillar's
// unit in the same run. Kind/<kind> writes a design of the kind weighing kUnits (DesignKinds:
// every entity kind and everything entities hold, sized by the design file's own check) and
// the same design without it (its bare design: the owners that hold what is counted, or
// nothing), and opens each in the program in a process of its own (DesignProbe: the main
// window opens it and paints its plan, shows it in 3D and draws its first frame again). The
// kind's cost per unit is what its design costs beyond its bare design over the units they
// differ by: processor time, the GUI thread's from the open through the first 3D frame until it
// is idle (the open, the plan's first paint, the first frame, the build of the objects that
// follow it in slices and what arrives after it, such as the pictures decoded on a worker) and
// the whole process's for a redraw (the software renderer's threads draw it), and the peak
// memory. Goals: each kind's unit costs at most 1.5 times a pillar's unit, in time and in
// memory, so that a design of any kinds at the limit costs about what 150,000 pillars do; a
// kind the budget forgets or weighs too lightly misses its goal. The run also states the factor
// between the dearest and the cheapest kind.
//
// It is also the calibration the design kinds' test pins the weights with: for each kind it
// prints what one of it (an entity, a point, a byte: an item of the kind) costs against one
// pillar, measured without the weights, as a row of that test's table
// (tests/document/home/DesignKindsTest.cpp). A kind is measured beside the pillar in the same
// run: --benchmark_filter='Kind/(pillar|point_light)/'.
// Run under an X server (xvfb-run) with LIBGL_ALWAYS_SOFTWARE=1, DesignProbe built beside it.

#include "BenchGoal.h"
#include "CaseTimes.h"

#include "document/home/DocumentRegistration.h"
#include "document/support/DesignKinds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace {

// A design's kind weighs this many units: 5,000 pillars take the GUI thread about a second and
// 70 MiB, well above the noise of a shared machine, and every kind reaches it within the
// reader's other limits.
constexpr std::size_t kUnits = 5000;
// What a kind's unit may cost against a pillar's: the budget's one, with room for the noise.
constexpr double kBound = 1.5;

struct Cost {
    // Processor time: the GUI thread's (the open, the plan's first paint, the first frame, the
    // build, settling) and the whole process's for the redraw.
    double seconds = 0;
    double mib = 0; // peak memory after the first frame has settled
};

// What DesignProbe measured of the design; nullopt when it failed or the design was refused.
std::optional<Cost> probe(const QString& design)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/DesignProbe"), {design});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    const auto line = std::find_if(lines.rbegin(), lines.rend(), [](const QByteArray& l) { return l.startsWith("open "); });
    if (line == lines.rend())
        return std::nullopt;
    double open = 0, firstFrame = 0, built = 0, settled = 0, settledMiB = 0, redraw = 0, planFirst = 0;
    double ignored = 0;
    const char* text = line->constData();
    if (std::sscanf(text, "open %lfs cpu %lfs wall %lf MiB | first frame %lfs cpu %lfs blocked (%lfs wall) %lf MiB | "
                          "built %lfs cpu %lfs blocked (%lfs wall) | "
                          "settled %lfs cpu %lfs blocked (%lfs wall) %lf MiB | redraw %lfs cpu",
                    &open, &ignored, &ignored, &firstFrame, &ignored, &ignored, &ignored, &built, &ignored, &ignored,
                    &settled, &ignored, &ignored, &settledMiB, &redraw)
        != 15)
        return std::nullopt;
    const char* plan = std::strstr(text, "| plan first ");
    if (!plan || std::sscanf(plan, "| plan first %lfs cpu", &planFirst) != 1 || !std::strstr(text, "message: none"))
        return std::nullopt;
    return Cost{open + planFirst + firstFrame + built + settled + redraw, settledMiB};
}

QString designPath(const std::string& name)
{
    static QTemporaryDir dir;
    return dir.filePath(QString::fromStdString(name) + QStringLiteral(".homx"));
}

// What a kind's design costs beyond its bare design, and the units and items of the kind they
// differ by.
struct Beyond {
    double seconds = 0;
    double mib = 0;
    double units = 0;
    double items = 0;
};
std::map<std::string, Beyond> measured;

void Kind(benchmark::State& state, const designKinds::Kind* kind, std::size_t turn)
{
    std::string why;
    const std::optional<designKinds::Sized> sized = designKinds::sizeTo(*kind, kUnits, &why);
    if (!sized) {
        // A kind the budget forgets cannot be sized: it misses its goal.
        measured[kind->name] = {HUGE_VAL, HUGE_VAL, 1, 1};
        state.SkipWithError(why.c_str());
        return;
    }
    const QString full = designPath(kind->name);
    const QString bare = designPath(std::string(kind->name) + "_bare");
    if (!kind->write(sized->count, false).save(full) || !kind->write(sized->count, true).save(bare)) {
        state.SkipWithError("the designs could not be written");
        return;
    }
    for (auto _ : state) {
        // The two sides take turns at going first from one kind to the next.
        std::optional<Cost> fullCost, bareCost;
        if (turn % 2) {
            bareCost = probe(bare);
            fullCost = probe(full);
        } else {
            fullCost = probe(full);
            bareCost = probe(bare);
        }
        if (!fullCost || !bareCost) {
            state.SkipWithError("DesignProbe failed, or refused the design");
            return;
        }
        const double units = double(sized->units - sized->bareUnits);
        measured[kind->name] = {fullCost->seconds - bareCost->seconds, fullCost->mib - bareCost->mib, units,
                                double(designKinds::itemsBeyondBare(*kind, *sized))};
        state.SetIterationTime(fullCost->seconds);
        state.counters["units"] = units;
        state.counters["s"] = fullCost->seconds;
        state.counters["bare_s"] = bareCost->seconds;
        state.counters["MiB"] = fullCost->mib;
        state.counters["bare_MiB"] = bareCost->mib;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The kinds are sized as a save writes each entity, which takes the classes by name.
    registerDocumentClasses();
    std::size_t turn = 0;
    for (const designKinds::Kind& kind : designKinds::kinds())
        benchmark::RegisterBenchmark((std::string("Kind/") + kind.name).c_str(), Kind, &kind, turn++)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    runBenchmarks();
    benchmark::Shutdown();

    const auto pillar = measured.find(designKinds::kinds().front().name);
    if (pillar == measured.end())
        return 0;
    const Beyond& unit = pillar->second;
    std::string dearest, cheapest;
    double dearestRatio = 0, cheapestRatio = 0;
    std::string rows;
    for (const auto& [name, cost] : measured) {
        // Per unit of the weights, and per item of the kind, against the pillar's.
        const double seconds = (cost.seconds / cost.units) / (unit.seconds / unit.units);
        const double memory = (cost.mib / cost.units) / (unit.mib / unit.units);
        const double itemSeconds = (cost.seconds / cost.items) / (unit.seconds / unit.items);
        const double itemMemory = (cost.mib / cost.items) / (unit.mib / unit.items);
        char row[160];
        std::snprintf(row, sizeof row, "    {\"%s\", %.3g, %.3g},\n", name.c_str(), itemSeconds, itemMemory);
        rows += row;
        if (name == pillar->first)
            continue;
        const double ratio = std::max(seconds, memory);
        std::printf("%s: a unit costs %.2f of a pillar's time and %.2f of its memory (%.1f us, %.1f KiB)\n",
                    name.c_str(), seconds, memory, cost.seconds / cost.units * 1e6, cost.mib / cost.units * 1024);
        reportGoalAtMost(("design_weights." + name + "_per_pillar").c_str(), GoalBase::Reference, ratio, kBound);
        if (dearest.empty() || ratio > dearestRatio)
            dearest = name, dearestRatio = ratio;
        if (cheapest.empty() || ratio < cheapestRatio)
            cheapest = name, cheapestRatio = ratio;
    }
    std::printf("pillar: a unit costs %.1f us and %.1f KiB\n", unit.seconds / unit.units * 1e6,
                unit.mib / unit.units * 1024);
    // A kind whose unit costs less than a hundredth of a pillar's is within the noise of nothing:
    // the factor is then at least the one to that hundredth.
    if (!dearest.empty())
        std::printf("dearest kind %s (%.2f of a pillar), cheapest %s (%.2f): a factor of %s%.1f\n", dearest.c_str(),
                    dearestRatio, cheapest.c_str(), cheapestRatio, cheapestRatio < 0.01 ? "at least " : "",
                    dearestRatio / std::max(cheapestRatio, 0.01));
    std::printf("an item of each kind against a pillar, time and memory, as rows of the kinds' test:\n%s", rows.c_str());
    return 0;
}
