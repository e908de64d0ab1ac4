// Moving one wall end lets the joined walls follow. The cost must grow with the walls the
// move changes, not with the size of the document. Two layouts of 100 and 10,000 walls in the
// current document:
// - a grid of rooms sharing their walls: the move carries one grid line of walls with it and
//   stretches the walls ending on it, so the walls moved grow with the grid's side (about
//   sqrt(N));
// - separate rooms of four walls: the move reaches the two walls of one room whatever N.
// Each is moved with only the plan's document (the 3D view not shown) and with the 3D view
// shown, where every wall signalled is laid out again in 3D. The
// figure is the processor time of a drag of 200 steps (one move of the end each) over its
// steps, from the first move after the layout is made: the first moves of a large layout cost
// the most. Each size is dragged in a process of its own, as the first design the program
// edits, the sizes of a layout in turns over three rounds; each goal is the median of its
// rounds' ratios.
// Goals, printed at the end of each layout's case:
// - in the grid at 10,000 walls, the walls signalled are the walls moved (signalled / moved,
//   floor: every wall moved is signalled); a wall moved and not signalled, which its plan item
//   and 3D object would never follow, fails the case;
// - the grid's reach grows as its side: walls signalled per sqrt(walls) at 10,000 within 1.5
//   times that at 100;
// - separate rooms: a step at 10,000 walls within 1.5 times a step at 100;
// - with 3D shown: in the grid, a step per wall moved at 10,000 within 3 times that at 100;
//   in separate rooms, a step at 10,000 within 3 times a step at 100.
// Run under xvfb-run: walls shown in 3D need the GL render system for their materials.

#include "BenchGoal.h"
#include "FreshProcess.h"
#include "HiddenEngine.h"
#include "ThreadTime.h"
#include "document/environment/RenderSetting.h"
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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <unordered_set>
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
    int unsignalled = 0; // of those moved, walls that were not signalled
    std::unordered_set<const HomeEntityBase*> seen;

    void onSignalled(HomeEntityBase* wall)
    {
        ++signalled;
        seen.insert(wall);
    }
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
        if (wall->position1() != ends.first || wall->position2() != ends.second) {
            ++reach.moved;
            reach.unsignalled += reach.seen.count(wall) ? 0 : 1;
        }
        wall->geometryChanged.disconnect(&reach, &Reach::onSignalled);
    }
    moveEnd(moved, -0.1f);
    return reach;
}

// The figures of one layout at one size, measured in a process of its own.
struct Figures {
    double stepSeconds = 0; // the drag's time over its steps, the first included
    double firstStepSeconds = 0;
    double walls = 0;
    Reach reach;
};

constexpr int kSteps = 200;
const char* const kMovesFresh = "--moves-fresh";

// Builds the layout into the current document (and in 3D), drags the wall end kSteps steps
// back and forth, from the first, and then counts the walls one move reaches. The figures, or
// an empty text with the reason on stderr.
std::string dragOnce(const std::string& layout, bool shown3d, int walls)
{
    emptyDocument(shown3d);
    HomeWall* moved = (layout == "grid" ? buildGrid : buildRooms)(walls);
    if (shown3d) {
        scene3d->finishBuilding();
        Ogre::Pass::processPendingPassUpdates();
        const auto& objects = scene3d->objects();
        if (scene3d->waiting() != 0 || objects.empty() ||
            !std::all_of(objects.begin(), objects.end(), [](ObjectBase3d* o) { return o->isInitialised(); })) {
            std::fprintf(stderr, "the walls were not built in 3D\n");
            return {};
        }
    }
    std::vector<double> steps;
    for (int i = 0; i < kSteps; ++i) {
        const double started = threadSeconds();
        moveEnd(moved, i % 2 ? -0.1f : 0.1f);
        steps.push_back(threadSeconds() - started);
    }
    const Reach reach = reachOf(moved);
    double total = 0;
    for (double step : steps)
        total += step;
    std::ostringstream reply;
    reply << total / kSteps << ' ' << steps.front() << ' ' << HomeDocument::current()->entities().size() << ' '
          << reach.signalled << ' ' << reach.moved << ' ' << reach.unsignalled;
    HomeDocument::current()->clear();
    return reply.str();
}

// In a process of its own, as the first design the program edits: the drag of one layout at
// one size, replied.
int dragInFreshProcess(int argc, char** argv, const std::string& layout, bool shown3d, int walls)
{
    HiddenEngineProcess process(argc, argv);
    if (!process.started())
        return 1;
    registerBuilding3dObjects();
    // The settings are read at the program's start, before any edit.
    RenderSetting::instance()->load();
    std::string reply;
    {
        Signal<void(bool, bool)> modeChanged;
        HomeScene3d scene(&modeChanged);
        viewModeChanged = &modeChanged;
        scene3d = &scene;
        HomeDocument::createCurrent();
        RenderEngine::instance()->initialised.emit();
        reply = dragOnce(layout, shown3d, walls);
        HomeDocument::current()->clear();
        scene3d = nullptr;
        viewModeChanged = nullptr;
    }
    if (reply.empty())
        return 1;
    freshProcess::reply(reply);
    return 0;
}

// The sizes of one layout in turns, each in a process of its own, one round per iteration;
// each size's figures by round. False, with the benchmark skipped, when a process failed.
bool dragSizes(benchmark::State& state, const std::string& layout, bool shown3d, const std::vector<int>& sizes,
               std::map<int, std::vector<Figures>>& figures)
{
    std::vector<std::vector<std::string>> sides;
    for (int walls : sizes)
        sides.push_back({kMovesFresh, layout, shown3d ? "3d" : "2d", std::to_string(walls)});
    freshProcess::Rounds rounds(sides);
    for (auto _ : state) {
        const std::vector<freshProcess::Reply> round = rounds.next();
        double seconds = 0;
        for (std::size_t side = 0; side < sizes.size(); ++side) {
            const std::vector<double> values = freshProcess::numbers(round[side]);
            if (values.size() != 6) {
                state.SkipWithError(("the drag at " + std::to_string(sizes[side]) + " walls failed").c_str());
                return false;
            }
            if (values[5] > 0) {
                state.SkipWithError(("at " + std::to_string(sizes[side]) + " walls, " + std::to_string(int(values[5]))
                                     + " walls the move changed were not signalled").c_str());
                return false;
            }
            Figures f{values[0], values[1], values[2], {int(values[3]), int(values[4])}};
            figures[sizes[side]].push_back(f);
            seconds += f.stepSeconds * kSteps;
        }
        state.SetIterationTime(seconds);
    }
    for (int walls : sizes) {
        const std::vector<Figures>& each = figures[walls];
        std::vector<double> steps, firsts;
        for (const Figures& f : each) {
            steps.push_back(f.stepSeconds);
            firsts.push_back(f.firstStepSeconds);
        }
        const std::string n = std::to_string(walls);
        state.counters["walls_" + n] = each.front().walls;
        state.counters["signalled_" + n] = each.front().reach.signalled;
        state.counters["moved_" + n] = each.front().reach.moved;
        state.counters["us_per_step_" + n] = median(steps) * 1e6;
        state.counters["us_first_step_" + n] = median(firsts) * 1e6;
    }
    return true;
}

// The median over the rounds of a figure at 10,000 walls over the same at 100.
double medianGrowth(std::map<int, std::vector<Figures>>& figures, double (*figure)(const Figures&))
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < figures[10000].size() && i < figures[100].size(); ++i)
        ratios.push_back(figure(figures[10000][i]) / figure(figures[100][i]));
    return median(ratios);
}

double step(const Figures& f)
{
    return f.stepSeconds;
}

double stepPerMoved(const Figures& f)
{
    return f.stepSeconds / f.reach.moved;
}

double reachBySide(const Figures& f)
{
    return f.reach.signalled / std::sqrt(f.walls);
}

void moveInGrid(benchmark::State& state)
{
    std::map<int, std::vector<Figures>> figures;
    if (!dragSizes(state, "grid", false, {100, 10000}, figures))
        return;
    const Figures& large = figures[10000].front();
    reportGoalAtMost("walls.grid_signalled_per_moved", GoalBase::Floor, double(large.reach.signalled) / large.reach.moved,
                     1.0);
    reportGoalAtMost("walls.grid_reach_by_side_10000_per_100", GoalBase::Reference, medianGrowth(figures, reachBySide),
                     1.5);
}

void moveInSeparateRooms(benchmark::State& state)
{
    std::map<int, std::vector<Figures>> figures;
    if (dragSizes(state, "rooms", false, {100, 10000}, figures))
        reportGoalAtMost("walls.rooms_step_10000_per_100", GoalBase::Reference, medianGrowth(figures, step), 1.5);
}

void moveInGridShownIn3d(benchmark::State& state)
{
    std::map<int, std::vector<Figures>> figures;
    if (dragSizes(state, "grid", true, {100, 10000}, figures))
        reportGoalAtMost("walls.3d_grid_step_by_moved_10000_per_100", GoalBase::Reference,
                         medianGrowth(figures, stepPerMoved), 3.0);
}

void moveInSeparateRoomsShownIn3d(benchmark::State& state)
{
    std::map<int, std::vector<Figures>> figures;
    if (dragSizes(state, "rooms", true, {100, 10000}, figures))
        reportGoalAtMost("walls.3d_rooms_step_10000_per_100", GoalBase::Reference, medianGrowth(figures, step), 3.0);
}

} // namespace

// Fixed round counts: each round starts a process per size.
BENCHMARK(moveInGrid)->Iterations(3)->UseManualTime();
BENCHMARK(moveInSeparateRooms)->Iterations(3)->UseManualTime();
BENCHMARK(moveInGridShownIn3d)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(moveInSeparateRoomsShownIn3d)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], kMovesFresh) == 0)
        return dragInFreshProcess(argc, argv, argv[2], std::strcmp(argv[3], "3d") == 0, std::atoi(argv[4]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
