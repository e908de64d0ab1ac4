// A floor of 65,534 corners in a comb (teeth half a millimetre apart and a metre high, closed
// below) painted through the plan scene into a 1200 x 800 view at a scale it has not been
// painted at (the paint after a zoom, which reduces its outline anew), against an ordinary
// room painted the same way at the same scale in the same run. The view is centred on each
// floor. Goal: the comb within 4 times the room at 30, 100 and 400 pixels a metre.
#include "CaseTimes.h"
#include "PlanBenchProgram.h"
#include "document/contents/HomeArea.h"
#include "document/contents/HomeAreaPoint.h"
#include "document/home/HomeDocument.h"
#include "foundation/Files.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/QHomeScene2D.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
constexpr int kTeeth = 65534;
const Vector2 kRoomAt(100, 100);

void addFloor(const std::vector<Vector2>& corners)
{
    auto* area = new HomeArea;
    for (const Vector2& corner : corners) {
        auto* point = new HomeAreaPoint;
        point->setPositionSilently(corner);
        area->addPoint(point);
    }
    HomeDocument::current()->addEntity(area);
}

void fillDocument()
{
    std::vector<Vector2> comb;
    for (int i = 0; i < kTeeth; ++i)
        comb.emplace_back(float(i * 0.0005), float(i % 2));
    comb.emplace_back(float((kTeeth - 1) * 0.0005), -1.0f);
    comb.emplace_back(0.0f, -1.0f);
    addFloor(comb);
    addFloor({kRoomAt, kRoomAt + Vector2(4.2f, 0), kRoomAt + Vector2(4.2f, 2.4f), kRoomAt + Vector2(2.8f, 3.1f),
              kRoomAt + Vector2(0, 3.1f)});
}

QGraphicsScene* planScene = nullptr;

// Each paint at a scale a hair from the one before, so that none finds its outline kept.
void paintAt(benchmark::State& state, const Vector2& centre)
{
    const double pixelsPerMetre = double(state.range(0));
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    bool nudged = false;
    for (auto _ : state) {
        const double scale = pixelsPerMetre * (nudged ? 1.0001 : 1) / PlanStyle::kSceneScale;
        nudged = !nudged;
        const QSizeF size(kWidth / scale, kHeight / scale);
        const QRectF source(centre.toScenePoint() - QPointF(size.width(), size.height()) / 2, size);
        image.fill(PlanStyle::backgroundColor());
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        planScene->render(&painter, QRectF(0, 0, kWidth, kHeight), source);
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}

void Comb(benchmark::State& state)
{
    paintAt(state, Vector2(float(kTeeth * 0.0005 / 2), 0));
}

void Room(benchmark::State& state)
{
    paintAt(state, kRoomAt + Vector2(2.1f, 1.5f));
}

const std::vector<int> kScales = {30, 100, 400};

} // namespace

BENCHMARK(Room)->Arg(30)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(Comb)->Arg(30)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    PlanBenchProgram program(argc, argv);

    QHomeScene2D plan;
    fillDocument();
    planScene = &plan;

    initializeInTurns(&argc, argv, 5);
    const CaseTimes times = runBenchmarks();
    benchmark::Shutdown();
    for (const int scale : kScales) {
        const std::string arg = "/" + std::to_string(scale);
        reportCaseRatio(times, ("floor_paint.comb_per_room_" + std::to_string(scale)).c_str(), "Comb" + arg,
                        "Room" + arg, GoalBase::Reference, 4);
    }
    HomeDocument::current()->clear();
    return 0;
}
