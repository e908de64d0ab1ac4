// The PNG export's picture of the plan (PlanPicture, made whole) of floors 20 m a side stacked
// 2,000 deep, against the same stack 500 deep: a picture of 1,442 pixels a side either way; and
// the same of walls 40 m long. The picture weighs its fills and lines as a view's paint does
// and leaves out what lies under a deep stack, so that it costs its pixels times the paint's
// budget however deep the stack: drawing each floor, 15,000 units of 10 km ceilings stacked
// took minutes to export. Goals: the deeper stack within twice the shallower (a picture that
// draws every floor or wall costs four times).
#include "CaseTimes.h"
#include "PlanBenchProgram.h"

#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/home/HomeDocument.h"
#include "document/walls/HomeWall.h"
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

void stackWalls(int count)
{
    HomeDocument* document = HomeDocument::current();
    document->clear();
    for (int i = 0; i < count; ++i) {
        auto* wall = new HomeWall;
        wall->setDirection(HomeWall::AlongX);
        wall->setPosition1({0, 0}, true);
        wall->setPosition2({40, 0});
        document->addEntity(wall);
    }
    plan->finishItems();
}

void exportPictures(benchmark::State& state)
{
    for (auto _ : state) {
        PlanPicture picture(plan, {});
        picture.finish();
        if (picture.state() != PlanPicture::State::Made)
            state.SkipWithError("no picture was made");
        benchmark::DoNotOptimize(picture.image().constBits());
    }
}

void StackedFloors(benchmark::State& state)
{
    stackFloors(int(state.range(0)));
    exportPictures(state);
}

void StackedWalls(benchmark::State& state)
{
    stackWalls(int(state.range(0)));
    exportPictures(state);
}

} // namespace

BENCHMARK(StackedFloors)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(StackedWalls)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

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
    reportCaseRatio(times, "plan_picture.walls_2000_per_500", "StackedWalls/2000", "StackedWalls/500",
                    GoalBase::Reference, 2);
    HomeDocument::current()->clear();
    return 0;
}
