// Triangulation of random star-shaped polygons (random radii, so about half the corners are
// reflex) of 10 to 64,000 corners. The baseline is one linear pass over the same corners
// (the shoelace area): the ratio of the two shows how triangulation grows with the corner
// count independently of the machine. Complexity() fits the growth as well.
// Goal: the triangulation grows as n log n, not with the square of the corners as cutting ear
// after ear does: its time over the linear pass's at 64,000 corners within 3 times that at 6,400
// (n log n gives 1.3, the square 10; a reference: the product at another size). Both sizes
// outgrow a core's own caches, as smaller ones do not: on a machine whose shared cache other
// processes fill, going from 100 to 1,000 corners cost four times as much per corner, from 1,000
// to 10,000 twice. The cases run five times each, in turns.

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

BENCHMARK(baselineShoelaceArea)->Arg(10)->Arg(100)->Arg(1000)->Arg(6400)->Arg(64000)->Complexity();
BENCHMARK(triangulateStarPolygon)->Arg(10)->Arg(100)->Arg(1000)->Arg(6400)->Arg(64000)->Complexity();

int main(int argc, char** argv)
{
    initializeInTurns(&argc, argv, 5);
    CaseTimes times = runBenchmarks();
    benchmark::Shutdown();
    const auto share = [&times](const std::string& corners) {
        return times["triangulateStarPolygon/" + corners] / times["baselineShoelaceArea/" + corners];
    };
    if (times.count("triangulateStarPolygon/64000") && times.count("triangulateStarPolygon/6400") &&
        times.count("baselineShoelaceArea/64000") && times.count("baselineShoelaceArea/6400"))
        reportGoalAtMost("geometry.triangulation_share_64000_per_6400_corners", GoalBase::Reference,
                         share("64000") / share("6400"), 3);
    return 0;
}
