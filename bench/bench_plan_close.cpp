// Closing a large plan: New, Open and quitting clear the design, which takes down its plan
// items and, when the 3D view has been shown, its 3D objects. The first 250 and 2,500 rooms
// of the large benchmark design (LargeDesign.h) are opened into the program's plan view and
// cleared again, with the 3D view never shown and with it shown; the figure is the processor
// time of the clear and of the events it leaves behind, per entity shown. Goals: close per
// entity at 2,500 rooms within 1.3 times that at 250, in both cases.
// Each close runs in a process of its own, as the first design the program closes: a plan
// scene keeps the extent of the largest design it held, and the heap the blocks it freed, so
// a small design closed after a large one would pay for the large one.
// Each round closes the small design in three processes and the large one in one, in turns,
// so that both meet the same load of a shared machine; the small design's close is short, and
// one moment of a busy machine would weigh on it more, so its figure in a round is the median
// of its three. Each goal is the median of the rounds' ratios.
// Run under xvfb-run: with 3D shown, materials and their programs need the GL render system.

#include "BenchGoal.h"
#include "FreshProcess.h"
#include "HiddenEngine.h"
#include "LargeDesign.h"
#include "ThreadTime.h"
#include "document/home/DocumentRegistration.h"
#include "document/home/HomeDocument.h"
#include "document/home/I2DSceneManager.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/CommandManager.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/ServiceRegistry.h"
#include "plan2d/Home2DView.h"
#include "plan2d/IViewService2D.h"
#include "plan2d/PlanItemRegistration.h"
#include "plan2d/QHomeScene2D.h"
#include "plan2d/items/QBaseHomeGraphicsItem.h"
#include "render/engine/RenderEngine.h"
#include "scene3d/objects/Scene3dRegistration.h"
#include "scene3d/scene/HomeScene3d.h"

#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The program's plan view and 3D scene over the one document, with the services a design
// needs while it is edited.
struct Home
{
    Home()
    {
        ServiceRegistry* registry = ServiceRegistry::instance();
        registry->registerService(&commands, ICommandManager::serviceId);
        registry->registerService(&pickSet, I2DSceneManager::kServiceId);
        registry->registerService(&symbols, ISymbolManager::kServiceId);
        registry->registerService(&viewService, IViewService2D::kServiceId);
        registry->registerService(&scene3d, HomeScene3d::Identifier);
        HomeDocument::createCurrent();
        RenderEngine::instance()->initialised.emit();
        plan = std::make_unique<Home2DView>();
        plan->resize(800, 600);
        plan->show();
        settle();
    }
    ~Home()
    {
        // The plan goes before the document clears, as at the program's end.
        plan.reset();
        HomeDocument::current()->clear();
        ServiceRegistry::instance()->reset();
    }

    // The first rooms, made while only the plan is shown, as an opened design is; the plan
    // draws them once, which indexes its items.
    void open(int rooms)
    {
        viewModeChanged.emit(false, true);
        largeDesign::newDesign();
        std::vector<HomeEntityBase*> entities;
        for (int i = 0; i < rooms; ++i)
            largeDesign::addRoom(i, &entities);
        for (HomeEntityBase* entity : entities)
            HomeDocument::current()->addEntity(entity);
        settle();
        plan->homeScene()->items(plan->homeScene()->itemsBoundingRect());
    }
    void show3d()
    {
        viewModeChanged.emit(true, false);
        // The whole design, not only the first slice of its objects.
        scene3d.finishBuilding();
        Ogre::Pass::processPendingPassUpdates();
    }
    // What New does first, and what the program does right after: deferred calls, queued
    // scene updates and the engine's filing of the passes given up.
    void clear()
    {
        HomeDocument::current()->clear();
        settle();
        Ogre::Pass::processPendingPassUpdates();
    }
    static void settle()
    {
        QApplication::processEvents();
        DeferredCallQueue::run();
    }
    bool empty() const
    {
        const auto items = plan->homeScene()->items();
        return scene3d.objects().empty() &&
               std::none_of(items.begin(), items.end(), [](QGraphicsItem* item) {
                   return dynamic_cast<QBaseHomeGraphicsItem*>(item) != nullptr;
               });
    }

    ICommandManager commands;
    I2DSceneManager pickSet;
    ISymbolManager symbols;
    IViewService2D viewService;
    Signal<void(bool, bool)> viewModeChanged;
    HomeScene3d scene3d{&viewModeChanged};
    std::unique_ptr<Home2DView> plan;
};

constexpr int kSmall = 250;
constexpr int kLarge = 2500;
const char* const kCloseFresh = "--close-fresh";

// In a process of its own: opens the first rooms (and shows them in 3D), closes them and
// replies the processor seconds of the close, or "failed".
int closeInFreshProcess(int argc, char** argv, int rooms, bool shown3d)
{
    HiddenEngineProcess process(argc, argv);
    if (!process.started())
        return 1;
    registerPlanItems();
    registerScene3dObjects();
    bool closed = true;
    double seconds = 0;
    {
        Home home;
        // The models, their meshes and textures load once per process: not part of the close.
        home.open(1);
        home.show3d();
        home.clear();
        home.open(rooms);
        if (shown3d)
            home.show3d();
        const double started = threadSeconds();
        home.clear();
        seconds = threadSeconds() - started;
        closed = home.empty();
    }
    freshProcess::reply(closed ? std::to_string(seconds) : "failed");
    return 0;
}

constexpr int kSmallCloses = 3;

void closePlan(benchmark::State& state, bool shown3d, const char* goal)
{
    const auto side = [shown3d](int rooms) {
        return std::vector<std::string>{kCloseFresh, std::to_string(rooms), shown3d ? "3d" : "2d"};
    };
    std::vector<std::vector<std::string>> sides(kSmallCloses, side(kSmall));
    sides.push_back(side(kLarge));
    freshProcess::Rounds rounds(sides);
    std::vector<double> small;
    std::vector<double> large;
    std::vector<double> ratios;
    for (auto _ : state) {
        const std::vector<freshProcess::Reply> round = rounds.next();
        // Seconds per entity shown, each close's.
        std::vector<double> closes;
        for (std::size_t i = 0; i < sides.size(); ++i) {
            const std::vector<double> seconds = freshProcess::numbers(round[i]);
            if (seconds.size() != 1) {
                state.SkipWithError("a close failed, or plan items or 3D objects outlived the design");
                return;
            }
            closes.push_back(seconds[0] / largeDesign::shownEntities(i < kSmallCloses ? kSmall : kLarge));
        }
        const double smallClose = median(std::vector<double>(closes.begin(), closes.begin() + kSmallCloses));
        const double largeClose = closes.back();
        state.SetIterationTime(smallClose * largeDesign::shownEntities(kSmall) +
                               largeClose * largeDesign::shownEntities(kLarge));
        small.push_back(smallClose);
        large.push_back(largeClose);
        ratios.push_back(largeClose / smallClose);
    }
    state.counters["small_close_us_per_entity"] = median(small) * 1e6;
    state.counters["large_close_us_per_entity"] = median(large) * 1e6;
    reportGoalAtMost(goal, GoalBase::Reference, median(ratios), 1.3);
}

void ClosePlan(benchmark::State& state)
{
    closePlan(state, false, "plan_close.2500_per_250_rooms");
}

void ClosePlanShownIn3d(benchmark::State& state)
{
    closePlan(state, true, "plan_close.shown_in_3d_2500_per_250_rooms");
}

} // namespace

// Fixed iteration counts: each round starts two processes that open and close a design.
BENCHMARK(ClosePlan)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ClosePlanShownIn3d)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kCloseFresh) == 0)
        return closeInFreshProcess(argc, argv, std::atoi(argv[2]), std::strcmp(argv[3], "3d") == 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
