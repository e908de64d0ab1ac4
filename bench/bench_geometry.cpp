// Triangulation of random star-shaped polygons (random radii, so about half the corners are
// reflex) of 10, 100 and 1000 corners. The baseline is one linear pass over the same corners
// (the shoelace area): the ratio of the two shows how triangulation grows with the corner
// count independently of the machine. Complexity() fits the growth as well.
// Goal: the triangulation grows as n log n, not with the square of the corners as cutting ear
// after ear does: its time over the linear pass's at 1000 corners within 3 times that at 100
// (n log n gives 1.5, the square 10; a reference: the product at another size). The cases run
// nine times each, in turns.

#include "CaseTimes.h"
#include "foundation/geometry/Triangulation.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

std::vector<Vector2> starPolygon(int corners, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> radius(1.0f, 10.0f);
    std::uniform_real_distribution<float> jitter(0.1f, 0.9f);
    std::vector<Vector2> polygon;
    for (int i = 0; i < corners; ++i) {
        const float degrees = 360.0f * (float(i) + jitter(random)) / float(corners);
        polygon.push_back(Vector2::fromAngle(degrees) * radius(random));
    }
    return polygon;
}

void baselineShoelaceArea(benchmark::State& state)
{
    const std::vector<Vector2> polygon = starPolygon(int(state.range(0)), 7);
    for (auto _ : state) {
        float area = 0;
        for (size_t i = 0; i < polygon.size(); ++i)
            area += crossProduct(polygon[i], polygon[(i + 1) % polygon.size()]);
        benchmark::DoNotOptimize(area);
    }
    state.SetComplexityN(state.range(0));
}

void triangulateStarPolygon(benchmark::State& state)
{
    const std::vector<Vector2> polygon = starPolygon(int(state.range(0)), 7);
    TriangleList triangles;
    triangles.reserve(3 * polygon.size());
    for (auto _ : state) {
        triangles.clear();
        if (!triangulatePolygon(polygon, triangles))
            state.SkipWithError("triangulation failed");
        benchmark::DoNotOptimize(triangles.data());
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(baselineShoelaceArea)->Arg(10)->Arg(100)->Arg(1000)->Complexity();
BENCHMARK(triangulateStarPolygon)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

int main(int argc, char** argv)
{
    initializeInTurns(&argc, argv, 9);
    CaseTimes times = runBenchmarks();
    benchmark::Shutdown();
    const auto share = [&times](const std::string& corners) {
        return times["triangulateStarPolygon/" + corners] / times["baselineShoelaceArea/" + corners];
    };
    if (times.count("triangulateStarPolygon/1000") && times.count("triangulateStarPolygon/100") &&
        times.count("baselineShoelaceArea/1000") && times.count("baselineShoelaceArea/100"))
        reportGoalAtMost("geometry.triangulation_share_1000_per_100_corners", GoalBase::Reference,
                         share("1000") / share("100"), 3);
    return 0;
}
