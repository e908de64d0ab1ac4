// Following a moved wall with its mitred cornices: a closed loop of 200 joined walls, each
// with a cornice mitred at both ends (only the cornices' 3D objects are built). Moving one
// wall 0.1 m across, with the joined walls following, is measured against sweeping one
// cornice's profile again (rebuild) in the same run. The goal: the move costs at most 3 times
// one rebuild (MoveOneWall against RebuildOneCornice; the rebuild is a unit of work, not a
// floor), as the move only places the three cornices it reaches. Run under xvfb-run: materials need the GL render system.

#include "CaseTimes.h"
#include "CorniceLoop.h"
#include "HiddenEngine.h"

#include "document/home/DocumentRegistration.h"
#include "foundation/Files.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWalls = 200;
constexpr size_t kMovedWall = kWalls / 8;

std::unique_ptr<CorniceLoop>& loop()
{
    static std::unique_ptr<CorniceLoop> made;
    if (!made)
        made = std::make_unique<CorniceLoop>(kWalls, appFilePathLocal8("/data/decorate_bezier_data.xml"));
    return made;
}

void MoveOneWall(benchmark::State& state)
{
    float across = 0.1f;
    for (auto _ : state) {
        loop()->moveAcross(kMovedWall, across);
        // Back and forth, so every round starts from the same loop.
        across = -across;
    }
}

void RebuildOneCornice(benchmark::State& state)
{
    DecorateLine3dObject* object = loop()->objects()[kMovedWall];
    for (auto _ : state)
        object->rebuild();
}

BENCHMARK(RebuildOneCornice);
BENCHMARK(MoveOneWall);

} // namespace

int main(int argc, char** argv)
{
    HiddenEngineProcess process(argc, argv);
    if (!process.started())
        return 1;
    // Built before either case runs, so that neither times it.
    loop();
    initializeInTurns(&argc, argv, 9);
    const CaseTimes times = runBenchmarks();
    reportCaseRatio(times, "cornice_loop.move_per_rebuild", "MoveOneWall", "RebuildOneCornice", GoalBase::Reference, 3);
    loop().reset();
    return 0;
}
