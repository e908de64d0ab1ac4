// The 3D view of large homes: building it (the switch to 3D of an opened design) and taking it
// down (New, Open and closing the window clear the design).
// - Scene3d: the first 25, 250 and 1,000 rooms of the large benchmark design (LargeDesign.h), per
//   3D object built (walls, their openings, furniture and floors, counted in the scene), and
//   the heap per object from before the design enters until it is shown: the design's entities
//   and their 3D objects together (heap_bytes_per_entity), and of that the part the 3D build
//   adds (built_heap_bytes_per_entity).
// - Areas: designs of floors alone, 250 and 16,000 of them, taken down per floor.
// Goals (BenchGoal.h lines at the end of the run), all against the product at another size or
// phase: teardown per object at 250 rooms within 1.5 times that at 25, the teardown of 250
// rooms no longer than their build, and teardown per floor at 16,000 floors within 1.3 times
// that at 250. Build per object from 25 to 1,000 rooms is printed as well.
// Each size is built several times and the medians count. The first build of a size also
// pays the system for the fresh memory pages it touches, which on a virtual machine costs
// several times the build itself; it is reported apart (first_build_us_per_entity).
// Run under xvfb-run: materials and their programs need the GL render system.

#include "BenchGoal.h"
#include "HiddenEngine.h"
#include "LargeDesign.h"
#include "document/home/DocumentRegistration.h"
#include "document/home/HomeDocument.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/ServiceRegistry.h"
#include "render/engine/RenderEngine.h"
#include "scene3d/building/Wall3dObject.h"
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
#include <functional>
#include <map>
#include <string>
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

    // The entities, made while only the plan is shown, as an opened design is.
    void open(const std::vector<HomeEntityBase*>& entities)
    {
        viewModeChanged.emit(false, true);
        document.createDefaults();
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
    // The 3D objects the scene holds: its own and the openings' below their walls.
    std::size_t objectCount() const
    {
        std::size_t count = scene3d.objects().size();
        for (ObjectBase3d* object : scene3d.objects()) {
            if (auto* wall = dynamic_cast<Wall3dObject*>(object))
                count += wall->children().size();
        }
        return count;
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
    double objects = 0;
};
std::map<int, Figures> s_rooms;
std::map<int, Figures> s_areas;

std::vector<HomeEntityBase*> rooms(int count)
{
    std::vector<HomeEntityBase*> entities;
    for (int i = 0; i < count; ++i)
        largeDesign::addRoom(i, &entities);
    return entities;
}

std::vector<HomeEntityBase*> floors(int count)
{
    std::vector<HomeEntityBase*> entities;
    for (int i = 0; i < count; ++i)
        entities.push_back(largeDesign::newArea(largeDesign::roomCorners(i)));
    return entities;
}

// Builds and takes down the design made by make once per iteration, and gives the medians per
// 3D object; false, with the benchmark skipped, when the scene does not hold the objects
// expected or keeps any after the design is cleared.
bool measure(benchmark::State& state, const std::function<std::vector<HomeEntityBase*>()>& make,
             std::size_t expected, Figures& figures)
{
    std::vector<double> builds;
    std::vector<double> teardowns;
    std::vector<double> heap;
    std::vector<double> builtHeap;
    for (auto _ : state) {
        const double heapBefore = heapInUse();
        home->open(make());
        const double heapOpened = heapInUse();
        const double built = threadSeconds();
        home->show3d();
        const double build = threadSeconds() - built;
        heap.push_back(heapInUse() - heapBefore);
        builtHeap.push_back(heapInUse() - heapOpened);
        if (!home->allBuilt()) {
            state.SkipWithError("the design was not built in 3D");
            return false;
        }
        if (home->objectCount() != expected) {
            state.SkipWithError(("the scene holds " + std::to_string(home->objectCount()) + " 3D objects, not " +
                                 std::to_string(expected)).c_str());
            return false;
        }
        const double cleared = threadSeconds();
        home->clear();
        const double teardown = threadSeconds() - cleared;
        if (!home->scene3d.objects().empty()) {
            state.SkipWithError("3D objects outlived the design");
            return false;
        }
        builds.push_back(build);
        teardowns.push_back(teardown);
        state.SetIterationTime(build + teardown);
    }
    const auto objects = static_cast<double>(expected);
    figures = {median(builds), median(teardowns), objects};
    state.counters["objects"] = objects;
    state.counters["build_us_per_entity"] = figures.buildSeconds * 1e6 / objects;
    state.counters["first_build_us_per_entity"] = builds.front() * 1e6 / objects;
    state.counters["teardown_us_per_entity"] = figures.teardownSeconds * 1e6 / objects;
    state.counters["heap_bytes_per_entity"] = median(heap) / objects;
    state.counters["built_heap_bytes_per_entity"] = median(builtHeap) / objects;
    return true;
}

void Scene3d(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Figures figures;
    if (measure(state, [count] { return rooms(count); }, largeDesign::shownEntities(count), figures))
        s_rooms[count] = figures;
}

void Areas(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Figures figures;
    if (measure(state, [count] { return floors(count); }, count, figures))
        s_areas[count] = figures;
}

// A phase per object at one size over the same at another.
double growth(std::map<int, Figures>& sizes, int large, int small, double Figures::*phase)
{
    const Figures& l = sizes[large];
    const Figures& s = sizes[small];
    return (l.*phase / l.objects) / (s.*phase / s.objects);
}

void reportGoals()
{
    if (s_rooms.count(25) && s_rooms.count(250)) {
        reportGoalAtMost("scene_scale_teardown_per_entity_250_over_25", GoalBase::Reference,
                         growth(s_rooms, 250, 25, &Figures::teardownSeconds), 1.5);
        reportGoalAtMost("scene_scale_teardown_over_build_250", GoalBase::Reference,
                         s_rooms[250].teardownSeconds / s_rooms[250].buildSeconds, 1.0);
        std::printf("build per entity, 250 rooms / 25 rooms = %.2f\n",
                    growth(s_rooms, 250, 25, &Figures::buildSeconds));
    }
    if (s_rooms.count(25) && s_rooms.count(1000)) {
        std::printf("build per entity, 1000 rooms / 25 rooms = %.2f\n",
                    growth(s_rooms, 1000, 25, &Figures::buildSeconds));
        std::printf("teardown per entity, 1000 rooms / 25 rooms = %.2f\n",
                    growth(s_rooms, 1000, 25, &Figures::teardownSeconds));
    }
    if (s_areas.count(250) && s_areas.count(16000))
        reportGoalAtMost("scene_scale_area_teardown_16000_over_250", GoalBase::Reference,
                         growth(s_areas, 16000, 250, &Figures::teardownSeconds), 1.3);
}

} // namespace

// Fixed iteration counts: a large design is built and taken down once per iteration, and the
// library's trial runs would repeat that.
BENCHMARK(Scene3d)->Arg(25)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Scene3d)->Arg(250)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Scene3d)->Arg(1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Areas)->Arg(250)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Areas)->Arg(16000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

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
        shown.open(rooms(1));
        shown.show3d();
        shown.clear();
        benchmark::RunSpecifiedBenchmarks();
        reportGoals();
        home = nullptr;
    }
    Ogre::MeshManager::getSingleton().removeAll();
    RenderEngine::resetInstance();
    return 0;
}
