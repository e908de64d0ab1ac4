// Moving one wall end lets the joined walls follow. The cost must grow with the walls the
// move reaches, not with the size of the document. Two layouts of 100, 1,000 and 10,000
// walls in the current document:
// - a grid of rooms sharing their walls: the move carries one whole grid line of walls
//   with it, so the reach grows with the grid's side (about sqrt(N));
// - separate rooms of four walls: the move reaches the two walls of one room whatever N.
// The 100-wall runs are the baselines. "ns_per_reached" stays flat for the separate rooms;
// for the grid it rises only as the reached walls outgrow the processor caches.

#include "document/home/DocumentRegistration.h"
#include "document/home/HomeDocument.h"
#include "document/walls/HomeWall.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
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

HomeDocument* emptyDocument()
{
    if (!HomeDocument::current()) {
        registerDocumentClasses();
        HomeDocument::createCurrent();
    }
    HomeDocument::current()->clear();
    return HomeDocument::current();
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

// The walls one move reaches: those that redraw while it runs.
int reachOf(HomeWall* moved)
{
    int reached = 0;
    std::vector<HomeWall*> walls;
    for (HomeEntityBase* entity : HomeDocument::current()->entities()) {
        auto* wall = static_cast<HomeWall*>(entity);
        if (wall != moved)
            wall->geometryChanged.connect([&reached](HomeEntityBase*) { ++reached; });
    }
    moveEnd(moved, 0.1f);
    moveEnd(moved, -0.1f);
    for (HomeEntityBase* entity : HomeDocument::current()->entities())
        entity->geometryChanged.disconnectAll();
    return reached / 2;
}

void runMoves(benchmark::State& state, HomeWall* (*build)(int))
{
    emptyDocument();
    HomeWall* moved = build(int(state.range(0)));
    const int reached = reachOf(moved);
    for (auto _ : state) {
        moveEnd(moved, 0.1f);
        moveEnd(moved, -0.1f);
    }
    state.counters["walls"] = double(HomeDocument::current()->entities().size());
    state.counters["reached"] = reached;
    // Two moves per iteration, each reaching `reached` walls.
    state.counters["ns_per_reached"] =
        benchmark::Counter(2.0 * reached * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
    HomeDocument::current()->clear();
}

void moveInGrid(benchmark::State& state)
{
    runMoves(state, buildGrid);
}

void moveInSeparateRooms(benchmark::State& state)
{
    runMoves(state, buildRooms);
}

} // namespace

// Largest first: each layout is built on a heap that earlier runs have not yet scattered.
BENCHMARK(moveInGrid)->Arg(10000)->Arg(1000)->Arg(100);
BENCHMARK(moveInSeparateRooms)->Arg(10000)->Arg(1000)->Arg(100);

BENCHMARK_MAIN();
