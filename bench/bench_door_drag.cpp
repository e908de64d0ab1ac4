// Dragging one door along its wall in designs of 10 and of 1,000 walls, each wall with a door
// and a window. A move re-lays out only that wall's quads and that door, so the goal is a
// per-move cost for 1,000 walls within 1.5 times that for 10, medians over all moves of five runs
// of each size in turns. Run under xvfb-run: the engine needs its GL render system for the door
// models.

#include "BenchGoal.h"
#include "CaseTimes.h"
#include "HiddenEngine.h"
#include "ThreadTime.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeWindow.h"
#include "document/home/DocumentRegistration.h"
#include "document/home/HomeDocument.h"
#include "document/walls/HomeWall.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/building/Building3dObjects.h"
#include "scene3d/scene/HomeScene3d.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "tests/scene3d/BuildingPlan.h"

#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Each move's microseconds, by the walls of its design, over all runs of the case.
std::map<int, std::vector<double>> s_moves;

// Walls 6 m long in a row, 3 m apart, each with a door and a window, made while the plan is
// shown and then built in 3D at once, as an opened design is.
struct Design
{
    explicit Design(int walls)
    {
        documentChanged.emit(&document);
        RenderEngine::instance()->initialised.emit();
        for (int i = 0; i < walls; ++i) {
            HomeWall* wall = addPlanWall(document, Vector2(0, 3.0f * i), Vector2(6, 3.0f * i));
            HomeDoor* door = addPlanOpening<HomeDoor>(wall, 1.0f, 0.8f, 2.0f, 0.0f);
            addPlanOpening<HomeWindow>(wall, 3.5f, 1.2f, 1.2f, 0.9f);
            if (i == walls / 2)
                dragged = door;
        }
        viewModeChanged.emit(true, false);
        // The whole design, not only the first slice of its objects.
        scene3d.finishBuilding();
    }
    ~Design() { document.clear(); }

    Signal<void(bool, bool)> viewModeChanged;
    HomeScene3d scene3d{&viewModeChanged};
    HomeDocument document;
    HomeDoor* dragged = nullptr;
};

void DragDoor(benchmark::State& state)
{
    const int walls = int(state.range(0));
    Design design(walls);
    if (design.scene3d.objects().size() != size_t(walls) || !design.scene3d.objects().front()->isInitialised()) {
        state.SkipWithError("the walls were not built in 3D");
        return;
    }
    std::vector<double> times;
    int step = 0;
    for (auto _ : state) {
        // Back and forth between 0.2 and 2.2 m along the wall, in 1 cm steps.
        const int k = step++ % 400;
        const float position = 0.2f + 0.01f * (k < 200 ? k : 400 - k);
        const auto start = std::chrono::steady_clock::now();
        design.dragged->setPosition(position);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e6);
    }
    state.counters["median_us"] = median(times);
    state.counters["walls"] = walls;
    s_moves[walls].insert(s_moves[walls].end(), times.begin(), times.end());
}

} // namespace

// A fixed count of moves: each run builds its design, and a fixed count keeps the large one
// from being built and taken apart again for the library's trial runs.
BENCHMARK(DragDoor)->Arg(10)->Arg(1000)->Iterations(4000)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    HiddenEngineProcess process(argc, argv);
    if (!process.started())
        return 1;
    registerBuilding3dObjects();
    // The two sizes in turns, each run with a design of its own, so that both meet the same
    // load of a shared machine and the same heap.
    initializeInTurns(&argc, argv, 5);
    benchmark::RunSpecifiedBenchmarks();
    if (s_moves.count(10) && s_moves.count(1000))
        reportGoalAtMost("door_drag.1000_per_10_walls", GoalBase::Reference, median(s_moves[1000]) / median(s_moves[10]),
                         1.5);
    return 0;
}
