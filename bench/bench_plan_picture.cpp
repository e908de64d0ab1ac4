// The PNG export's picture of the plan (PlanPicture, made whole) of floors 20 m a side stacked
// 2,000 deep, against the same stack 500 deep: a picture of 1,442 pixels a side either way.
// The picture weighs its fills as a view's paint does and leaves out what lies under a deep
// stack, so that it costs its pixels times the paint's budget however deep the stack: drawing
// each floor, 15,000 units of 10 km ceilings stacked took minutes to export. Goal: the deeper
// stack within twice the shallower (a picture that draws every floor costs four times).
#include "CaseTimes.h"
#include "PlanBenchProgram.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/home/HomeDocument.h"
#include "plan2d/QHomeScene2D.h"
#include "ui/plan/PlanPicture.h"

#include <QGraphicsView>
#include <benchmark/benchmark.h>

namespace {

QHomeScene2D* plan = nullptr;

void stackFloors(int count)
{
    HomeDocument* document = HomeDocument::current();
    document->clear();
    const Vector2 corners[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    for (int i = 0; i < count; ++i) {
        auto* area = new HomeArea;
        for (const Vector2& corner : corners) {
            auto* point = new HomeAreaPoint;
            point->setPositionSilently(corner);
            area->addPoint(point);
        }
        document->addEntity(area);
    }
    plan->finishItems();
}

void StackedFloors(benchmark::State& state)
{
    stackFloors(int(state.range(0)));
    for (auto _ : state) {
        PlanPicture picture(plan, {});
        picture.finish();
        if (picture.state() != PlanPicture::State::Made)
            state.SkipWithError("no picture was made");
        benchmark::DoNotOptimize(picture.image().constBits());
    }
}

} // namespace

BENCHMARK(StackedFloors)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    PlanBenchProgram program(argc, argv);
    QHomeScene2D scene;
    plan = &scene;
    QGraphicsView shown(&scene);
    shown.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    initializeInTurns(&argc, argv, 5);
    const CaseTimes times = runBenchmarks();
    benchmark::Shutdown();
    reportCaseRatio(times, "plan_picture.stack_2000_per_500", "StackedFloors/2000", "StackedFloors/500",
                    GoalBase::Reference, 2);
    HomeDocument::current()->clear();
    return 0;
}
