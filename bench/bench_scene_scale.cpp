// The 3D view of large homes: building it (the switch to 3D of an opened design) and taking it
// down (New, Open and closing the window clear the design).
// - Rooms: the first 25 and 250 rooms of the large benchmark design (LargeDesign.h), per
//   3D object built (walls, their openings, furniture and floors, counted in the scene), and
//   the heap per object from before the design enters until it is shown: the design's entities
//   and their 3D objects together (heap_bytes_per_entity), and of that the part the 3D build
//   adds (built_heap_bytes_per_entity).
// - Floors: designs of floors alone, 250 and 16,000 of them, taken down per floor.
// Goals (BenchGoal.h lines at the end of each case), all against the product at another size or
// phase: teardown per object at 250 rooms within 1.5 times that at 25, the teardown of 250
// rooms no longer than their build, and teardown per floor at 16,000 floors within 1.3 times
// that at 250. Build per object from 25 to 250 rooms is printed as well.
// Each size is measured in a process of its own, as the first design the program shows, the
// sizes in turns over three rounds; a process builds its size several times and replies the
// medians, and each goal is the median of its rounds' ratios. The first build in a process
// also pays the system for the fresh memory pages it touches, which on a virtual machine costs
// several times the build itself; it is reported apart (first_build_us_per_entity).
// Run under xvfb-run: materials and their programs need the GL render system.

#include "BenchGoal.h"
#include "FreshProcess.h"
#include "HiddenEngine.h"
#include "LargeDesign.h"
#include "ThreadTime.h"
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
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Heap bytes in use, whatever the allocator keeps for later.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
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
        // The whole design, not only the first slice of its objects.
        scene3d.finishBuilding();
        Ogre::Pass::processPendingPassUpdates();
    }
    void clear()
    {
        document.clear();
        Ogre::Pass::processPendingPassUpdates();
    }
    bool allBuilt() const
    {
        return scene3d.waiting() == 0 && !scene3d.objects().empty() &&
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

// What one design measured in its process: medians over its builds, per 3D object.
struct Figures
{
    double buildSeconds = 0;
    double teardownSeconds = 0;
    double firstBuildSeconds = 0;
    double heapBytes = 0;
    double builtHeapBytes = 0;
};

// Builds and takes down the design made by make `times` times; empty, with the reason on
// stderr, when the scene does not hold the objects expected or keeps any after the design
// is cleared.
std::string measure(Home& home, const std::function<std::vector<HomeEntityBase*>()>& make, std::size_t expected,
                    int times)
{
    std::vector<double> builds;
    std::vector<double> teardowns;
    std::vector<double> heap;
    std::vector<double> builtHeap;
    for (int i = 0; i < times; ++i) {
        const double heapBefore = heapInUse();
        home.open(make());
        const double heapOpened = heapInUse();
        const double built = threadSeconds();
        home.show3d();
        const double build = threadSeconds() - built;
        heap.push_back(heapInUse() - heapBefore);
        builtHeap.push_back(heapInUse() - heapOpened);
        if (!home.allBuilt()) {
            std::fprintf(stderr, "the design was not built in 3D\n");
            return {};
        }
        if (home.objectCount() != expected) {
            std::fprintf(stderr, "the scene holds %zu 3D objects, not %zu\n", home.objectCount(), expected);
            return {};
        }
        const double cleared = threadSeconds();
        home.clear();
        const double teardown = threadSeconds() - cleared;
        if (!home.scene3d.objects().empty()) {
            std::fprintf(stderr, "3D objects outlived the design\n");
            return {};
        }
        builds.push_back(build);
        teardowns.push_back(teardown);
    }
    const auto objects = static_cast<double>(expected);
    std::ostringstream reply;
    reply << median(builds) / objects << ' ' << median(teardowns) / objects << ' ' << builds.front() / objects << ' '
          << median(heap) / objects << ' ' << median(builtHeap) / objects;
    return reply.str();
}

const char* const kMeasureFresh = "--measure-fresh";

// In a process of its own, as the first design the program shows: builds and takes down the
// first rooms or floors `times` times and replies the figures, or ends without a reply.
int measureInFreshProcess(int argc, char** argv, const std::string& kind, int count, int times)
{
    HiddenEngineProcess process(argc, argv);
    if (!process.started())
        return 1;
    registerScene3dObjects();
    std::string reply;
    {
        Home home;
        // The models, their meshes and textures load once per process: not part of any size.
        home.open(rooms(1));
        home.show3d();
        home.clear();
        if (kind == "rooms")
            reply = measure(home, [count] { return rooms(count); }, largeDesign::shownEntities(count), times);
        else
            reply = measure(home, [count] { return floors(count); }, count, times);
    }
    if (reply.empty())
        return 1;
    freshProcess::reply(reply);
    return 0;
}

struct Size
{
    int count;
    int times; // builds in its process: a small design's are short, and one moment of a busy machine would weigh on it more
};

// Each round measures every size in a process of its own, in turns (freshProcess::Rounds),
// so that a size never pays for the heap another left; the figures of each size are their
// medians over the rounds, and `figures` holds them per round. False, with the benchmark
// skipped, when a process failed.
bool measureSizes(benchmark::State& state, const char* kind, const std::vector<Size>& sizes,
                  std::map<int, std::vector<Figures>>& figures)
{
    std::vector<std::vector<std::string>> sides;
    for (const Size& size : sizes)
        sides.push_back({kMeasureFresh, kind, std::to_string(size.count), std::to_string(size.times)});
    freshProcess::Rounds rounds(sides);
    for (auto _ : state) {
        // One round per iteration; the time reported is the processes' own.
        const std::vector<freshProcess::Reply> round = rounds.next();
        double seconds = 0;
        for (std::size_t side = 0; side < sizes.size(); ++side) {
            const freshProcess::Reply& reply = round[side];
            const std::vector<double> values = freshProcess::numbers(reply);
            if (values.size() != 5) {
                state.SkipWithError(("a process measuring " + std::to_string(sizes[side].count) + " " + kind +
                                     " failed")
                                        .c_str());
                return false;
            }
            figures[sizes[side].count].push_back({values[0], values[1], values[2], values[3], values[4]});
            seconds += reply.seconds;
        }
        state.SetIterationTime(seconds);
    }
    for (const Size& size : sizes) {
        const std::vector<Figures>& each = figures[size.count];
        const auto medianOf = [&each](double Figures::*figure) {
            std::vector<double> values;
            for (const Figures& f : each)
                values.push_back(f.*figure);
            return median(values);
        };
        const std::string n = std::to_string(size.count);
        state.counters["build_us_per_entity_" + n] = medianOf(&Figures::buildSeconds) * 1e6;
        state.counters["first_build_us_per_entity_" + n] = medianOf(&Figures::firstBuildSeconds) * 1e6;
        state.counters["teardown_us_per_entity_" + n] = medianOf(&Figures::teardownSeconds) * 1e6;
        state.counters["heap_bytes_per_entity_" + n] = medianOf(&Figures::heapBytes);
        state.counters["built_heap_bytes_per_entity_" + n] = medianOf(&Figures::builtHeapBytes);
    }
    return true;
}

// The median over the rounds of a ratio of two figures measured in the same round.
double medianRatio(const std::vector<Figures>& numerators, const std::vector<Figures>& denominators,
                   double Figures::*numerator, double Figures::*denominator)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < numerators.size() && i < denominators.size(); ++i)
        ratios.push_back(numerators[i].*numerator / denominators[i].*denominator);
    return median(ratios);
}

void Rooms(benchmark::State& state)
{
    std::map<int, std::vector<Figures>> figures;
    if (!measureSizes(state, "rooms", {{25, 10}, {250, 5}}, figures))
        return;
    reportGoalAtMost("scene_scale_teardown_per_entity_250_over_25", GoalBase::Reference,
                     medianRatio(figures[250], figures[25], &Figures::teardownSeconds, &Figures::teardownSeconds), 1.5);
    reportGoalAtMost("scene_scale_teardown_over_build_250", GoalBase::Reference,
                     medianRatio(figures[250], figures[250], &Figures::teardownSeconds, &Figures::buildSeconds), 1.0);
    std::printf("build per entity, 250 rooms / 25 rooms = %.2f\n",
                medianRatio(figures[250], figures[25], &Figures::buildSeconds, &Figures::buildSeconds));
}

void Floors(benchmark::State& state)
{
    std::map<int, std::vector<Figures>> figures;
    if (!measureSizes(state, "floors", {{250, 10}, {16000, 3}}, figures))
        return;
    reportGoalAtMost("scene_scale_area_teardown_16000_over_250", GoalBase::Reference,
                     medianRatio(figures[16000], figures[250], &Figures::teardownSeconds, &Figures::teardownSeconds),
                     1.3);
}

} // namespace

// Fixed round counts: each round starts a process per size.
BENCHMARK(Rooms)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Floors)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], kMeasureFresh) == 0)
        return measureInFreshProcess(argc, argv, argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
