// Closing a large plan: New, Open and quitting clear the design, which takes down its plan
// items and, when the 3D view has been shown, its 3D objects. The first 250 and 2,500 rooms
// of the large benchmark design (LargeDesign.h) are opened into the program's plan view and
// cleared again, with the 3D view never shown and with it shown; the figure is the processor
// time of the clear and of the events it leaves behind, per entity shown. Goals: close per
// entity at 2,500 rooms within 1.3 times that at 250, in both cases.
// Run under xvfb-run: with 3D shown, materials and their programs need the GL render system.

#include "HiddenEngine.h"
#include "LargeDesign.h"
#include "BenchGoal.h"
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
#include <malloc.h>
#include <malloc.h>
#include <ctime>
#include <memory>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The thread's processor time: on a machine shared with other work the wall clock measures
// the others as well.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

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

Home* home = nullptr;

constexpr int kSmall = 250;
constexpr int kLarge = 2500;

// Processor seconds to close the first rooms, opened (and shown in 3D) just before.
double closeSeconds(int rooms, bool shown3d, benchmark::State& state)
{
    home->open(rooms);
    if (shown3d)
        home->show3d();
    const double started = threadSeconds();
    home->clear();
    const double close = threadSeconds() - started;
    if (!home->empty())
        state.SkipWithError("plan items or 3D objects outlived the design");
    return close;
}

// Each round closes both designs, one right after the other, so that both meet the same load
// of a shared machine; the goal takes the median of the rounds' ratios.
void closePlan(benchmark::State& state, bool shown3d, const char* goal)
{
    std::vector<double> small;
    std::vector<double> large;
    std::vector<double> ratios;
    for (auto _ : state) {
        const double smallClose = closeSeconds(kSmall, shown3d, state);
        const double largeClose = closeSeconds(kLarge, shown3d, state);
        state.SetIterationTime(smallClose + largeClose);
        small.push_back(smallClose / largeDesign::shownEntities(kSmall));
        large.push_back(largeClose / largeDesign::shownEntities(kLarge));
        ratios.push_back(large.back() / small.back());
    }
    state.counters["small_close_us_per_entity"] = median(small) * 1e6;
    state.counters["large_close_us_per_entity"] = median(large) * 1e6;
    reportGoalAtMost(goal, GoalBase::Reference, median(ratios), 1.3);
}

void ClosePlan(benchmark::State& state)
{
    closePlan(state, false, "plan_close_per_entity_2500_over_250_rooms");
}

void ClosePlanShownIn3d(benchmark::State& state)
{
    closePlan(state, true, "plan_close_3d_per_entity_2500_over_250_rooms");
}

} // namespace

// Fixed iteration counts: large designs are opened and closed once per round, and the
// library's trial runs would repeat that.
BENCHMARK(ClosePlan)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ClosePlanShownIn3d)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    mallopt(M_MXFAST, 0);
    // Freed blocks are merged at once: by default the allocator merges them at its first
    // large request after the frees, which falls inside the close of the large design and
    // after that of the small one.
    mallopt(M_MXFAST, 0);
    useOffscreenQtByDefault();
    QApplication app(argc, argv);
    registerDocumentClasses();
    registerPlanItems();
    if (!startHiddenEngine())
        return 1;
    RenderEngine::instance()->loadResources();
    registerScene3dObjects();
    benchmark::Initialize(&argc, argv);
    {
        Home shown;
        home = &shown;
        // The models, their meshes and textures load once per run: not part of any size.
        shown.open(1);
        shown.show3d();
        shown.clear();
        benchmark::RunSpecifiedBenchmarks();
        home = nullptr;
    }
    Ogre::MeshManager::getSingleton().removeAll();
    RenderEngine::resetInstance();
    return 0;
}
