// Showing and closing one long power line in 3D: a cable of 25,000 points along one wall and
// one of 200,000, its 3D object built (the switch to 3D, or an opened design shown), then the
// line ended with its points and its 3D object (New, Open and closing the window). The figure
// is the processor time per point.
// Goals: per point at 200,000 within 1.5 times that at 25,000, for the build and for the
// teardown. Engine objects per segment, or runs hung where removing one searches a list that
// grows with the line, make either grow faster than the points.
// The sizes run in turns, several times each, each round timing both steps of one cable, and
// the medians count.
// Run under xvfb-run: the line material and its programs need the GL render system.

#include "CaseTimes.h"
#include "HiddenEngine.h"
#include "ThreadTime.h"
#include "document/home/DocumentRegistration.h"
#include "document/walls/HomeWall.h"
#include "document/wiring/HomeLinePoint.h"
#include "document/wiring/HomePowerLine.h"
#include "render/engine/RenderEngine.h"
#include "scene3d/objects/Scene3dRegistration.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <OgrePass.h>
#include <QApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSmall = 25000;
constexpr int kLarge = 200000;

// A cable running along the first face of a 4 m wall, as a drawn or loaded one does.
struct Cable {
    explicit Cable(int points)
    {
        wall = new HomeWall;
        wall->setDirection(HomeWall::AlongX);
        wall->setPosition1({0, 0}, true);
        wall->setPosition2({4, 0});
        line = new HomePowerLine;
        for (int i = 0; i < points; ++i)
            line->insertPoint(-1)->attachToWall(wall, 0, {4.0f * float(i) / float(points), 1.0f});
    }
    ~Cable()
    {
        if (line)
            line->destroy();
        wall->destroy();
    }
    void show() const { ObjectBase3d::create(line)->initialise(); }
    // What a close does to it: the line, its points and its 3D object end.
    void close()
    {
        line->destroy();
        line = nullptr;
    }

    HomeWall* wall;
    HomePowerLine* line;
};

// Each round a new cable, shown and closed, both steps timed: the processor seconds per point
// of each, by step and size, over all runs.
std::map<std::pair<std::string, int>, std::vector<double>> s_perPoint;

void ShowAndClose(benchmark::State& state)
{
    const int points = int(state.range(0));
    for (auto _ : state) {
        Cable cable(points);
        double started = threadSeconds();
        cable.show();
        const double show = threadSeconds() - started;
        started = threadSeconds();
        cable.close();
        const double close = threadSeconds() - started;
        // What the next frame does first: the passes given up are deleted.
        Ogre::Pass::processPendingPassUpdates();
        state.SetIterationTime((show + close) / points);
        s_perPoint[{"show", points}].push_back(show / points);
        s_perPoint[{"close", points}].push_back(close / points);
    }
}

// The step's time per point at the large size over that at the small one, when both ran.
void reportGrowth(const char* goal, const std::string& step)
{
    const auto small = s_perPoint.find({step, kSmall});
    const auto large = s_perPoint.find({step, kLarge});
    if (small != s_perPoint.end() && large != s_perPoint.end())
        reportGoalAtMost(goal, GoalBase::Reference, median(large->second) / median(small->second), 1.5);
}

} // namespace

BENCHMARK(ShowAndClose)->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Iterations(2)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv)
{
    useOffscreenQtByDefault();
    QApplication app(argc, argv);
    registerDocumentClasses();
    if (!startHiddenEngine())
        return 1;
    RenderEngine::instance()->loadResources();
    registerScene3dObjects();
    initializeInTurns(&argc, argv, 5);
    runBenchmarks();
    reportGrowth("power_line.show_per_point_growth", "show");
    reportGrowth("power_line.close_per_point_growth", "close");
    RenderEngine::resetInstance();
    return 0;
}
