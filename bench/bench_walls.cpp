// Moving one wall end lets the joined walls follow. The cost must grow with the walls the
// move changes, not with the size of the document. Two layouts of 100, 1,000 and 10,000
// walls in the current document:
// - a grid of rooms sharing their walls: the move carries one grid line of walls with it and
//   stretches the walls ending on it, so the walls moved grow with the grid's side (about
//   sqrt(N));
// - separate rooms of four walls: the move reaches the two walls of one room whatever N.
// Each is moved with only the plan's document (the 3D view not shown) and, at 100 and 10,000
// walls, with the 3D view shown, where every wall signalled is laid out again in 3D. The
// figures are processor time per drag step (one move of the end), medians.
// Goals, printed at the end of the run:
// - in the grid at 10,000 walls, the walls signalled are the walls moved (signalled / moved,
//   floor: every wall moved is signalled);
// - the grid's reach grows as its side: walls signalled per sqrt(walls) at 10,000 within 1.5
//   times that at 100;
// - separate rooms: a step at 10,000 walls within 1.5 times a step at 100;
// - with 3D shown: in the grid, a step per wall moved at 10,000 within 3 times that at 100;
//   in separate rooms, a step at 10,000 within 3 times a step at 100.
// Run under xvfb-run: walls shown in 3D need the GL render system for their materials.

#include "BenchGoal.h"
#include "HiddenEngine.h"
#include "ThreadTime.h"
#include "document/home/DocumentRegistration.h"
#include "document/home/HomeDocument.h"
#include "document/walls/HomeWall.h"
#include "render/engine/RenderEngine.h"
#include "scene3d/building/Building3dObjects.h"
#include "scene3d/scene/HomeScene3d.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kSpacing = 3.0f;

HomeWall* addWall(const Vector2& p1, const Vector2& p2)
{
    auto* wall = new HomeWall;
    wall->setDirection(p1.y == p2.y ? HomeWall::AlongX : HomeWall::AlongY);
    wall->setPosition1(p1, true);
    wall->setPosition2(p2);
    HomeDocument::current()->addEntity(wall);
    return wall;
}

// The 3D scene of the current document, as the program makes it: objects are made as walls
// enter and built when the 3D view is shown.
Signal<void(bool, bool)>* viewModeChanged = nullptr;
HomeScene3d* scene3d = nullptr;

void emptyDocument(bool shown3d)
{
    HomeDocument::current()->clear();
    viewModeChanged->emit(shown3d, !shown3d);
}

// Joins every pair of wall ends that meet at one grid node.
void joinAtNodes(const std::map<std::pair<int, int>, std::vector<std::pair<HomeWall*, int>>>& nodes)
{
    for (const auto& [node, ends] : nodes) {
        for (std::size_t i = 0; i < ends.size(); ++i) {
            for (std::size_t j = i + 1; j < ends.size(); ++j)
                HomeWall::linkWalls(ends[i].first, ends[i].second, ends[j].first, ends[j].second);
        }
    }
}

// A k x k grid of rooms, 2k(k+1) walls; returns the wall whose second end moves, in the
// middle of the grid.
HomeWall* buildGrid(int walls)
{
    const int k = std::max(1, int(std::lround(std::sqrt(walls / 2.0))));
    std::map<std::pair<int, int>, std::vector<std::pair<HomeWall*, int>>> nodes;
    HomeWall* moved = nullptr;
    for (int r = 0; r <= k; ++r) {
        for (int c = 0; c < k; ++c) {
            HomeWall* wall = addWall({c * kSpacing, r * kSpacing}, {(c + 1) * kSpacing, r * kSpacing});
            nodes[{c, r}].emplace_back(wall, 0);
            nodes[{c + 1, r}].emplace_back(wall, 1);
            if (r == k / 2 && c == k / 2)
                moved = wall;
        }
    }
    for (int c = 0; c <= k; ++c) {
        for (int r = 0; r < k; ++r) {
            HomeWall* wall = addWall({c * kSpacing, r * kSpacing}, {c * kSpacing, (r + 1) * kSpacing});
            nodes[{c, r}].emplace_back(wall, 0);
            nodes[{c, r + 1}].emplace_back(wall, 1);
        }
    }
    joinAtNodes(nodes);
    return moved;
}

// Separate rooms of four walls joined in a ring; returns a wall of the last room.
HomeWall* buildRooms(int walls)
{
    HomeWall* moved = nullptr;
    for (int room = 0; room < walls / 4; ++room) {
        const float x = (room % 100) * 2 * kSpacing;
        const float y = (room / 100) * 2 * kSpacing;
        HomeWall* a = addWall({x, y}, {x + kSpacing, y});
        HomeWall* b = addWall({x + kSpacing, y}, {x + kSpacing, y + kSpacing});
        HomeWall* c = addWall({x + kSpacing, y + kSpacing}, {x, y + kSpacing});
        HomeWall* d = addWall({x, y + kSpacing}, {x, y});
        HomeWall::linkWalls(a, 1, b, 0);
        HomeWall::linkWalls(b, 1, c, 0);
        HomeWall::linkWalls(c, 1, d, 0);
        HomeWall::linkWalls(d, 1, a, 0);
        moved = a;
    }
    return moved;
}

// Moves the wall's second end along the wall and lets the walls joined there follow.
void moveEnd(HomeWall* wall, float by)
{
    Vector2 end = wall->position2();
    end.x += by;
    wall->setPosition2(end);
    WallVisitSet visited{wall};
    wall->updateLinkedWallsAt(HomeWall::End, visited, false);
}

struct Reach {
    int signalled = 0; // walls that redraw while the move runs
    int moved = 0; // walls whose ends it changes

    void onSignalled(HomeEntityBase*) { ++signalled; }
};

// The walls one move reaches, the moved wall left out.
Reach reachOf(HomeWall* moved)
{
    Reach reach;
    std::vector<std::pair<HomeWall*, std::pair<Vector2, Vector2>>> before;
    for (HomeEntityBase* entity : HomeDocument::current()->entities()) {
        auto* wall = static_cast<HomeWall*>(entity);
        if (wall == moved)
            continue;
        before.emplace_back(wall, std::pair(wall->position1(), wall->position2()));
        wall->geometryChanged.connect(&reach, &Reach::onSignalled);
    }
    moveEnd(moved, 0.1f);
    for (const auto& [wall, ends] : before) {
        if (wall->position1() != ends.first || wall->position2() != ends.second)
            ++reach.moved;
        wall->geometryChanged.disconnect(&reach, &Reach::onSignalled);
    }
    moveEnd(moved, -0.1f);
    return reach;
}

struct Figures {
    double stepSeconds = 0;
    double walls = 0;
    Reach reach;
};
// By layout, 3D shown or not, and walls asked for.
std::map<std::string, std::map<int, Figures>> s_figures;

void runMoves(benchmark::State& state, HomeWall* (*build)(int), const std::string& layout, bool shown3d)
{
    emptyDocument(shown3d);
    HomeWall* moved = build(int(state.range(0)));
    if (shown3d) {
        Ogre::Pass::processPendingPassUpdates();
        const auto& objects = scene3d->objects();
        if (!scene3d->pending().empty() || objects.empty() ||
            !std::all_of(objects.begin(), objects.end(), [](ObjectBase3d* o) { return o->isInitialised(); })) {
            state.SkipWithError("the walls were not built in 3D");
            return;
        }
    }
    const Reach reach = reachOf(moved);
    std::vector<double> steps;
    for (auto _ : state) {
        const double started = threadSeconds();
        moveEnd(moved, 0.1f);
        moveEnd(moved, -0.1f);
        const double step = (threadSeconds() - started) / 2;
        state.SetIterationTime(step);
        steps.push_back(step);
    }
    Figures& figures = s_figures[layout + (shown3d ? " 3d" : "")][int(state.range(0))];
    figures = {median(steps), double(HomeDocument::current()->entities().size()), reach};
    state.counters["walls"] = figures.walls;
    state.counters["signalled"] = reach.signalled;
    state.counters["moved"] = reach.moved;
    state.counters["us_per_step"] = figures.stepSeconds * 1e6;
    state.counters["ns_per_moved"] = reach.moved ? figures.stepSeconds * 1e9 / reach.moved : 0;
    HomeDocument::current()->clear();
}

void moveInGrid(benchmark::State& state)
{
    runMoves(state, buildGrid, "grid", false);
}

void moveInSeparateRooms(benchmark::State& state)
{
    runMoves(state, buildRooms, "rooms", false);
}

void moveInGridShownIn3d(benchmark::State& state)
{
    runMoves(state, buildGrid, "grid", true);
}

void moveInSeparateRoomsShownIn3d(benchmark::State& state)
{
    runMoves(state, buildRooms, "rooms", true);
}

void printGoals()
{
    const auto has = [](const std::string& layout) {
        const auto found = s_figures.find(layout);
        return found != s_figures.end() && found->second.count(100) && found->second.count(10000);
    };
    if (has("grid")) {
        const Figures& large = s_figures["grid"][10000];
        const Figures& small = s_figures["grid"][100];
        reportGoalAtMost("walls.grid_signalled_per_moved", GoalBase::Floor,
                         double(large.reach.signalled) / large.reach.moved, 1.0);
        const auto perSide = [](const Figures& f) { return f.reach.signalled / std::sqrt(f.walls); };
        reportGoalAtMost("walls.grid_reach_by_side_10000_per_100", GoalBase::Reference,
                         perSide(large) / perSide(small), 1.5);
    }
    if (has("rooms"))
        reportGoalAtMost("walls.rooms_step_10000_per_100", GoalBase::Reference,
                         s_figures["rooms"][10000].stepSeconds / s_figures["rooms"][100].stepSeconds, 1.5);
    if (has("grid 3d")) {
        const auto perMoved = [](const Figures& f) { return f.stepSeconds / f.reach.moved; };
        reportGoalAtMost("walls.3d_grid_step_by_moved_10000_per_100", GoalBase::Reference,
                         perMoved(s_figures["grid 3d"][10000]) / perMoved(s_figures["grid 3d"][100]), 3.0);
    }
    if (has("rooms 3d"))
        reportGoalAtMost("walls.3d_rooms_step_10000_per_100", GoalBase::Reference,
                         s_figures["rooms 3d"][10000].stepSeconds / s_figures["rooms 3d"][100].stepSeconds, 3.0);
}

} // namespace

// Largest first: each layout is built on a heap that earlier runs have not yet scattered.
BENCHMARK(moveInGrid)->Arg(10000)->Arg(1000)->Arg(100)->UseManualTime();
BENCHMARK(moveInSeparateRooms)->Arg(10000)->Arg(1000)->Arg(100)->UseManualTime();
BENCHMARK(moveInGridShownIn3d)->Arg(10000)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(moveInSeparateRoomsShownIn3d)->Arg(10000)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    useOffscreenQtByDefault();
    QApplication app(argc, argv);
    registerDocumentClasses();
    if (!startHiddenEngine())
        return 1;
    RenderEngine::instance()->loadResources();
    registerBuilding3dObjects();
    benchmark::Initialize(&argc, argv);
    {
        Signal<void(bool, bool)> modeChanged;
        HomeScene3d scene(&modeChanged);
        viewModeChanged = &modeChanged;
        scene3d = &scene;
        HomeDocument::createCurrent();
        RenderEngine::instance()->initialised.emit();
        benchmark::RunSpecifiedBenchmarks();
        printGoals();
        HomeDocument::current()->clear();
        scene3d = nullptr;
        viewModeChanged = nullptr;
    }
    benchmark::Shutdown();
    Ogre::MeshManager::getSingleton().removeAll();
    RenderEngine::resetInstance();
    return 0;
}
