// The 3D view of large homes: building it (the switch to 3D of an opened design) and taking it
// down (New, Open and closing the window clear the design) for the first 25, 250 and 1,000
// rooms of the large benchmark design (LargeDesign.h), per entity shown, and the heap the 3D
// view holds per entity. Goals, printed at the end of the run: teardown per entity at 250
// rooms within 1.5 times that at 25, the teardown of 250 rooms no longer than their build,
// and build per entity as flat from 25 to 1,000 rooms.
// Each size is built several times and the medians count. The first build of a size also
// pays the system for the fresh memory pages it touches, which on a virtual machine costs
// several times the build itself; it is reported apart (first_build_us_per_entity).
// Run under xvfb-run: materials and their programs need the GL render system.

#include "HiddenEngine.h"
#include "LargeDesign.h"
#include "document/home/DocumentRegistration.h"
#include "document/home/HomeDocument.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/ServiceRegistry.h"
#include "render/engine/RenderEngine.h"
#include "scene3d/objects/Scene3dRegistration.h"
#include "scene3d/scene/HomeScene3d.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

namespace {

// Heap bytes in use, whatever the allocator keeps for later.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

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

// The document shown in 3D, as the program sets it up: objects are made as entities enter
// and built when the 3D view is shown.
struct Home
{
    Home()
    {
        ServiceRegistry::instance()->registerService(&symbols, ISymbolManager::kServiceId);
        ServiceRegistry::instance()->registerService(&scene3d, HomeScene3d::Identifier);
        documentChanged.emit(&document);
        RenderEngine::instance()->initialised.emit();
    }
    ~Home()
    {
        document.clear();
        ServiceRegistry::instance()->reset();
    }

    // The first rooms, made while only the plan is shown, as an opened design is.
    void open(int rooms)
    {
        viewModeChanged.emit(false, true);
        document.createDefaults();
        std::vector<HomeEntityBase*> entities;
        for (int i = 0; i < rooms; ++i)
            largeDesign::addRoom(i, &entities);
        for (HomeEntityBase* entity : entities)
            document.addEntity(entity);
    }
    // Each ends with what the next frame does first: the engine files the passes made since
    // the last frame and deletes those given up.
    void show3d()
    {
        viewModeChanged.emit(true, false);
        Ogre::Pass::processPendingPassUpdates();
    }
    void clear()
    {
        document.clear();
        Ogre::Pass::processPendingPassUpdates();
    }
    bool allBuilt() const
    {
        return scene3d.pending().empty() && !scene3d.objects().empty() &&
               std::all_of(scene3d.objects().begin(), scene3d.objects().end(),
                           [](const ObjectBase3d* object) { return object->isInitialised(); });
    }

    ISymbolManager symbols;
    Signal<void(bool, bool)> viewModeChanged;
    HomeScene3d scene3d{&viewModeChanged};
    HomeDocument document;
};

Home* home = nullptr;

struct Figures
{
    double buildSeconds = 0;
    double teardownSeconds = 0;
    double entities = 0;
};
std::map<int, Figures> s_figures;

void Scene3d(benchmark::State& state)
{
    const int rooms = static_cast<int>(state.range(0));
    const double entities = largeDesign::shownEntities(rooms);
    std::vector<double> builds;
    std::vector<double> teardowns;
    std::vector<double> bytes;
    for (auto _ : state) {
        home->open(rooms);
        const double heapBefore = heapInUse();
        const double built = threadSeconds();
        home->show3d();
        const double build = threadSeconds() - built;
        bytes.push_back(heapInUse() - heapBefore);
        if (!home->allBuilt()) {
            state.SkipWithError("the design was not built in 3D");
            return;
        }
        const double cleared = threadSeconds();
        home->clear();
        const double teardown = threadSeconds() - cleared;
        if (!home->scene3d.objects().empty()) {
            state.SkipWithError("3D objects outlived the design");
            return;
        }
        builds.push_back(build);
        teardowns.push_back(teardown);
        state.SetIterationTime(build + teardown);
    }
    Figures& figures = s_figures[rooms];
    figures = {median(builds), median(teardowns), entities};
    state.counters["entities"] = entities;
    state.counters["build_us_per_entity"] = figures.buildSeconds * 1e6 / entities;
    state.counters["first_build_us_per_entity"] = builds.front() * 1e6 / entities;
    state.counters["teardown_us_per_entity"] = figures.teardownSeconds * 1e6 / entities;
    state.counters["heap_bytes_per_entity"] = median(bytes) / entities;
}

void printGoals()
{
    if (!s_figures.count(25) || !s_figures.count(250))
        return;
    // Per entity at that size over per entity at 25 rooms.
    const auto growth = [](int rooms, double Figures::*phase) {
        const Figures& f = s_figures[rooms];
        const Figures& small = s_figures[25];
        return (f.*phase / f.entities) / (small.*phase / small.entities);
    };
    std::printf("teardown per entity, 250 rooms / 25 rooms = %.2f (goal <= 1.5)\n",
                growth(250, &Figures::teardownSeconds));
    std::printf("teardown / build, 250 rooms = %.2f (goal <= 1)\n",
                s_figures[250].teardownSeconds / s_figures[250].buildSeconds);
    std::printf("build per entity, 250 rooms / 25 rooms = %.2f\n", growth(250, &Figures::buildSeconds));
    if (s_figures.count(1000)) {
        std::printf("build per entity, 1000 rooms / 25 rooms = %.2f\n", growth(1000, &Figures::buildSeconds));
        std::printf("teardown per entity, 1000 rooms / 25 rooms = %.2f\n", growth(1000, &Figures::teardownSeconds));
    }
}

} // namespace

// Fixed iteration counts: a large design is built and taken down once per iteration, and the
// library's trial runs would repeat that.
BENCHMARK(Scene3d)->Arg(25)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Scene3d)->Arg(250)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Scene3d)->Arg(1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    useOffscreenQtByDefault();
    QApplication app(argc, argv);
    registerDocumentClasses();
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
        printGoals();
        home = nullptr;
    }
    Ogre::MeshManager::getSingleton().removeAll();
    RenderEngine::resetInstance();
    return 0;
}
