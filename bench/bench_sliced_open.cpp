// A large design opened with the 3D view shown and closed again, as the program's application
// tick runs it: the file read (as a worker thread reads it, not measured), then tick after tick
// the document made a slice at a time, the plan items and the 3D objects built a slice at a
// time, the frames that show the progress drawn between them, and the document emptied a slice
// at a time. The first rooms of the large benchmark design (LargeDesign.h) in a shown 3D view
// on the GL render system.
// Goals (BenchGoal.h), each a share of the GUI thread's own processor time:
// - the progress frames take at most a fifth of the thread's time while the open and the build
//   go on (against the whole of that time: a reference);
// - no tick of the open and build, and none of the teardown, takes more than 2 s of it (the
//   longest against 2 s).
// Run under xvfb-run: the view needs an X server and GL.

#include "BenchGoal.h"
#include "LargeDesign.h"
#include "ShownView.h"
#include "ThreadTime.h"
#include "document/home/DesignFile.h"
#include "document/home/DocumentRegistration.h"
#include "document/home/HomeDocument.h"
#include "document/home/I2DSceneManager.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/CommandManager.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/TickSlices.h"
#include "plan2d/PlanItemRegistration.h"
#include "plan2d/QHomeScene2D.h"
#include "render/engine/IView3DService.h"
#include "render/engine/RenderEngine.h"
#include "scene3d/objects/Scene3dRegistration.h"
#include "scene3d/scene/HomeScene3d.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRooms = largeDesign::kRooms;

// The GUI thread's time over the ticks of one phase.
struct Ticks {
    double all = 0;
    double frames = 0;
    double longest = 0;
    int frameCount = 0;

    // Runs the event loop with the program's application tick, every 16 ms, until `done`: the
    // deferred calls (the slices among them), then the engine's frame step. A frame drawn while
    // work still waits shows the progress; the one that shows the work done is drawn at once,
    // and counts as a tick alone. Between the ticks the thread waits, as the program's does.
    template <class Done> void run(Done done)
    {
        QEventLoop loop;
        QTimer timer;
        timer.setInterval(16);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const double start = threadSeconds();
            DeferredCallQueue::run();
            const bool working = TickSlices::isWorking();
            const double beforeFrame = threadSeconds();
            const int before = frames_;
            RenderEngine::instance()->frameStep();
            const double end = threadSeconds();
            if (working) {
                if (frames_ != before) {
                    frames += end - beforeFrame;
                    ++frameCount;
                }
                all += end - start;
            }
            longest = std::max(longest, end - start);
            if (done())
                loop.quit();
        });
        timer.start();
        loop.exec();
    }
    static inline int frames_ = 0;
};

struct Sample {
    double frameShare = 0;
    double longestOpen = 0;
    double longestClose = 0;
};
std::vector<Sample> s_samples;

QString s_design;

void SlicedOpen(benchmark::State& state)
{
    HomeDocument* document = HomeDocument::current();
    auto* scene3d = dynamic_cast<HomeScene3d*>(ServiceRegistry::instance()->getService(HomeScene3d::Identifier));
    QHomeScene2D plan;
    for (auto _ : state) {
        auto file = std::make_unique<DesignFile>(s_design);
        Ticks open;
        bool read = false;
        const double start = threadSeconds();
        document->startLoad(std::move(file), [&read](bool done) { read = done; });
        open.run([&] { return !document->isBusy() && !scene3d->isBuilding() && !plan.isMakingItems()
                                && !TickSlices::isWorking(); });
        state.SetIterationTime(threadSeconds() - start);
        // Every room's walls, objects and floor shown.
        if (!read || scene3d->objects().size() < std::size_t(kRooms) * 7) {
            state.SkipWithError("the design was not read and shown");
            return;
        }
        state.counters["frames"] = open.frameCount;
        state.counters["open_s"] = open.all;
        state.counters["objects"] = double(scene3d->objects().size());
        Ticks close;
        bool emptied = false;
        document->startClear([&emptied] { emptied = true; });
        close.run([&] { return emptied && !TickSlices::isWorking(); });
        document->createDefaults();
        s_samples.push_back({open.frames / open.all, open.longest, close.longest});
        std::printf("open %.2f s, frames %.2f s in %d, longest tick %.2f s; close longest tick %.2f s\n", open.all,
                    open.frames, open.frameCount, open.longest, close.longest);
    }
}

} // namespace

BENCHMARK(SlicedOpen)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    initAppDir();
    registerDocumentClasses();
    registerScene3dObjects();
    registerPlanItems();
    ICommandManager commands;
    I2DSceneManager pickSet;
    IView3DService view3d;
    ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
    ServiceRegistry::instance()->registerService(&pickSet, I2DSceneManager::kServiceId);
    ServiceRegistry::instance()->registerService(&view3d, IView3DService::Identifier);
    auto symbols = std::make_unique<ISymbolManager>();
    ServiceRegistry::instance()->registerService(symbols.get(), ISymbolManager::kServiceId);
    Q3DView* view = startShownView(app);
    if (!view)
        return 1;
    RenderEngine::frameSignal.connect([](float) { ++Ticks::frames_; });
    Signal<void(bool, bool)> viewModeChanged;
    auto scene3d = std::make_unique<HomeScene3d>(&viewModeChanged);
    ServiceRegistry::instance()->registerService(scene3d.get(), HomeScene3d::Identifier);
    HomeDocument::createCurrent();
    viewModeChanged.emit(true, false);
    RenderEngine::instance()->setEnabled(true);

    QTemporaryDir folder;
    s_design = folder.filePath(QStringLiteral("rooms.homx"));
    largeDesign::newDesign();
    for (int i = 0; i < kRooms; ++i)
        largeDesign::addRoom(i);
    if (!HomeDocument::current()->save(s_design))
        return 1;
    HomeDocument::current()->clear();
    HomeDocument::current()->createDefaults();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!s_samples.empty()) {
        std::vector<double> shares, opens, closes;
        for (const Sample& sample : s_samples) {
            shares.push_back(sample.frameShare);
            opens.push_back(sample.longestOpen);
            closes.push_back(sample.longestClose);
        }
        reportGoalAtMost("sliced_open.frame_share", GoalBase::Reference, median(shares), 0.2);
        reportGoalAtMost("sliced_open.longest_open_tick_per_2s", GoalBase::Reference,
                         *std::max_element(opens.begin(), opens.end()) / 2.0, 1);
        reportGoalAtMost("sliced_open.longest_close_tick_per_2s", GoalBase::Reference,
                         *std::max_element(closes.begin(), closes.end()) / 2.0, 1);
    }
    HomeDocument::current()->clear();
    scene3d.reset();
    delete view;
    RenderEngine::resetInstance();
    ServiceRegistry::instance()->reset();
    return 0;
}
