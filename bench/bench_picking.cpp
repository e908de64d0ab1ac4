// Picking in the plan, which the select tool runs on every mouse move: the pick set over
// 5,000 entities (a fifth of them walls) with the walls-only mask, against a plain loop that
// hit-tests every entity of a vector, whatever its class: a reference, not a floor. Goal: the
// pick set costs no more than the plain loop.
#include "CaseTimes.h"
#include "document/home/I2DSceneManager.h"

#include "foundation/HomeEntityBase.h"
#include "foundation/geometry/OrientedRect2d.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class BenchBox : public HomeEntityBase {
    REFLECTED_CLASS(BenchBox, 4)
    static void declareFields(ClassDefinitionBase& definition) { HomeEntityBase::declareFields(definition); }

    int selectionBit() const override { return bit; }
    OrientedRect2d bounds() const override
    {
        return OrientedRect2d(Box2d(Vector2(0, 0), Vector2(0.8f, 0.8f)), Vector2(0.6f, 0.8f), origin);
    }

    int bit = 8;
    Vector2 origin;
};

std::vector<BenchBox*> makeBoxes(int count)
{
    std::vector<BenchBox*> boxes;
    for (int i = 0; i < count; ++i) {
        auto* box = new BenchBox;
        box->bit = i % 5 == 0 ? 1 : 8;
        box->origin = Vector2(static_cast<float>(i % 100), static_cast<float>(i / 100));
        boxes.push_back(box);
    }
    return boxes;
}

void destroyAll(const std::vector<BenchBox*>& boxes)
{
    for (BenchBox* box : boxes)
        box->destroy();
}

void PickSetWallsOnly(benchmark::State& state)
{
    const std::vector<BenchBox*> boxes = makeBoxes(static_cast<int>(state.range(0)));
    I2DSceneManager pickSet;
    for (BenchBox* box : boxes)
        pickSet.addEntity(box);
    for (auto _ : state)
        benchmark::DoNotOptimize(pickSet.pick(Vector2(40.3f, 20.4f), 1));
    destroyAll(boxes);
}

void HitTestAllBaseline(benchmark::State& state)
{
    const std::vector<BenchBox*> boxes = makeBoxes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        HomeEntityBase* found = nullptr;
        for (BenchBox* box : boxes) {
            if (HomeEntityBase* hit = box->hitTest(Vector2(40.3f, 20.4f)))
                found = hit;
        }
        benchmark::DoNotOptimize(found);
    }
    destroyAll(boxes);
}

} // namespace

BENCHMARK(PickSetWallsOnly)->Arg(5000);
BENCHMARK(HitTestAllBaseline)->Arg(5000);

int main(int argc, char** argv)
{
    initializeInTurns(&argc, argv, 9);
    const CaseTimes times = runBenchmarks();
    reportCaseRatio(times, "picking.pick_set_per_hit_test_all", "PickSetWallsOnly/5000", "HitTestAllBaseline/5000",
                    GoalBase::Reference, 1);
    return 0;
}
