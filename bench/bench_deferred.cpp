// One frame of the 3D view at 800 x 600 in a render texture: the deferred compositor (G-buffer,
// SSAO, sun, SMAA 1x composite; no shadows) against the same scene drawn forward with the compositor
// detached, for 200 and 1,000 cubes; and the same deferred frame of 200 cubes with the sun's shadow
// map, and with 32 and 3,000 point lights whose reach holds the camera. The cases run three
// times each, in turns, each run in a scene of its own that renders 5
// frames to warm up, then 6 timed; the median is reported as "median_ms", and the goals after
// the run over all runs' frames: deferred at 200
// within 1.5 times forward plus 15 ms, 1,000 cubes within 5 times 200, and the shadow map within
// 1.6 times the frame without it (which does a subset of its work), and 3,000 lights each
// covering the whole view within 1.5 times 32 of them: a frame draws the lights within a budget
// of whole views, however many there are. What 19,800 cubes more add to the frame (from 200 to
// 20,000) is within 1.5 times what they add to its floor: the same cubes drawn with the
// compositor detached, each with the G-buffer's one pass set once as the G-buffer draws them,
// into one target and without the constants the G-buffer writes for each (a draw that set the
// whole pass again, as the scene manager's own draw does, made the software renderer store
// its shading state anew each time, and the forward frame, which draws so, is no floor).
// Run under X: xvfb-run -a env QT_QPA_PLATFORM=xcb LP_NUM_THREADS=2 bin/bench_deferred
#include "BenchGoal.h"
#include "CaseTimes.h"
#include "ShownView.h"
#include "ThreadTime.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"
#include "render/engine/DeferringPostEffect.h"
#include "render/engine/IView3DService.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/OnePassDraws.h"
#include "render/scene/ViewGlobals.h"
#include "render/window/Q3DView.h"
#include "tests/render/TestMeshes.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderQueue.h>
#include <OgreRenderQueueInvocation.h>
#include <OgreRenderQueueListener.h>
#include <OgreRenderTexture.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

// Each case's frame times, over all its runs: by the wall clock, and in the processor time of
// all the program's threads.
std::map<std::string, std::vector<double>> s_frames;
std::map<std::string, std::vector<double>> s_processorFrames;

double medianFrame(const std::string& name)
{
    return median(s_frames[name]);
}

// A floor and count cubes in a grid, seen at an angle from above; removed again on leaving.
class BenchScene {
public:
    explicit BenchScene(int count)
    {
        Ogre::SceneManager* scene = ViewGlobals::sceneManager();
        if (!Ogre::MeshManager::getSingleton().resourceExists("benchCube"))
            makeLitCube(scene, "benchCube", "common/gbuffer");
        const int side = int(std::ceil(std::sqrt(double(count))));
        add(Ogre::Vector3(0, -0.5f, 0), Ogre::Vector3(float(side) * 2 + 4, 1, float(side) * 2 + 4));
        for (int i = 0; i < count; ++i)
            add(Ogre::Vector3(float(i % side) * 2 - side, 0.5f, float(i / side) * 2 - side), Ogre::Vector3(1, 1, 1));
        ViewGlobals::setCameraPosition(Ogre::Vector3(0, float(side) * 1.2f, float(side) * 1.6f));
        ViewGlobals::setCameraDirection(Ogre::Vector3(0, -0.6f, -1).normalisedCopy());
        m_texture = Ogre::TextureManager::getSingleton().createManual("benchTarget", Ogre::RGN_DEFAULT,
                                                                       Ogre::TEX_TYPE_2D, 800, 600, 0,
                                                                       Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        m_target = m_texture->getBuffer()->getRenderTarget();
        m_target->setAutoUpdated(false);
        m_target->addViewport(ViewGlobals::camera);
    }
    ~BenchScene()
    {
        m_target->removeAllViewports();
        Ogre::TextureManager::getSingleton().remove(m_texture);
        Ogre::SceneManager* scene = ViewGlobals::sceneManager();
        for (Ogre::SceneNode* node : m_nodes) {
            scene->destroyEntity(static_cast<Ogre::Entity*>(node->getAttachedObject(0)));
            scene->destroySceneNode(node);
        }
    }

    // One frame, waited for: reading a pixel back finishes the software renderer's work.
    void frame()
    {
        m_target->update();
        Ogre::Image pixel(Ogre::PF_BYTE_RGBA, 1, 1);
        m_texture->getBuffer()->blitToMemory(Ogre::Box(0, 0, 1, 1), pixel.getPixelBox());
    }

private:
    void add(const Ogre::Vector3& position, const Ogre::Vector3& scale)
    {
        Ogre::SceneManager* scene = ViewGlobals::sceneManager();
        Ogre::Entity* entity = scene->createEntity("benchCube");
        Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(position);
        node->setScale(scale);
        node->attachObject(entity);
        m_nodes.push_back(node);
    }

    std::vector<Ogre::SceneNode*> m_nodes;
    Ogre::TexturePtr m_texture;
    Ogre::RenderTarget* m_target = nullptr;
};

// Point lights at the scene's middle whose reach holds the camera; removed again on leaving.
class BenchLights {
public:
    explicit BenchLights(int count)
    {
        for (int i = 0; i < count; ++i) {
            Ogre::Light* light = RenderEngine::instance()->createPointLight();
            light->setDiffuseColour(Ogre::ColourValue(1, 1, 1, 0.01f));
            light->setAttenuation(500, 1, 0, 0);
            light->getParentSceneNode()->setPosition(Ogre::Vector3(float(i % 10), 2, float(i / 10 % 10)));
            m_lights.push_back(light);
        }
    }
    ~BenchLights()
    {
        for (Ogre::Light* light : m_lights)
            RenderEngine::instance()->destroyPointLight(light);
    }

private:
    std::vector<Ogre::Light*> m_lights;
};

// While it lives, the main queue's solids are drawn each pass group with its pass set once, as
// the G-buffer draws them, instead of by the scene manager's own draw.
class OnePassSolids : public Ogre::RenderQueueListener, public Ogre::QueuedRenderableVisitor {
public:
    OnePassSolids() { ViewGlobals::sceneManager()->addRenderQueueListener(this); }
    ~OnePassSolids() override { ViewGlobals::sceneManager()->removeRenderQueueListener(this); }
    OnePassSolids(const OnePassSolids&) = delete;
    OnePassSolids& operator=(const OnePassSolids&) = delete;

private:
    void renderQueueStarted(Ogre::uint8 group, const Ogre::String& invocation, bool& skip) override
    {
        if (group != Ogre::RENDER_QUEUE_MAIN || invocation == Ogre::RenderQueueInvocation::RENDER_QUEUE_INVOCATION_SHADOWS)
            return;
        skip = true;
        auto priorities = ViewGlobals::sceneManager()->getRenderQueue()->getQueueGroup(group)->getIterator();
        while (priorities.hasMoreElements())
            priorities.getNext()->getSolidsBasic().acceptVisitor(this, Ogre::QueuedRenderableCollection::OM_PASS_GROUP);
    }
    void visit(const Ogre::Pass* pass, Ogre::RenderableList& renderables) override
    {
        OnePassDraws draws(ViewGlobals::sceneManager(), const_cast<Ogre::Pass*>(pass));
        for (Ogre::Renderable* renderable : renderables)
            draws.draw(renderable);
    }
    void visit(Ogre::RenderablePass*) override {}
};

void renderFrames(benchmark::State& state, bool deferred, bool shadows = false, int lightCount = 0,
                  bool onePass = false)
{
    BenchScene scene(lightCount ? 200 : int(state.range(0)));
    const BenchLights lights(lightCount);
    std::optional<OnePassSolids> solids;
    if (onePass)
        solids.emplace();
    if (deferred) {
        DeferringPostEffect* effect = RenderEngine::instance()->postEffect();
        effect->setSsaoEnabled(true);
        effect->setSmaaEnabled(true);
        effect->setShadowEnabled(shadows);
        effect->activate();
    } else
        DeferringPostEffect::deactivate();
    for (int i = 0; i < 5; ++i)
        scene.frame();
    std::vector<double> times;
    std::vector<double> processorTimes;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double processorStart = processSeconds();
        scene.frame();
        processorTimes.push_back((processSeconds() - processorStart) * 1000.0);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        times.push_back(took.count() * 1000.0);
    }
    state.counters["median_ms"] = median(times);
    const char* kind = lightCount ? "lights"
                       : shadows  ? "shadows"
                       : deferred ? "deferred"
                       : onePass  ? "one_pass"
                                  : "forward";
    std::vector<double>& kept = s_frames[std::string(kind) + std::to_string(state.range(0))];
    kept.insert(kept.end(), times.begin(), times.end());
    std::vector<double>& keptProcessor = s_processorFrames[std::string(kind) + std::to_string(state.range(0))];
    keptProcessor.insert(keptProcessor.end(), processorTimes.begin(), processorTimes.end());
}

void DeferredFrame(benchmark::State& state)
{
    renderFrames(state, true);
}

void ForwardFrameBaseline(benchmark::State& state)
{
    renderFrames(state, false);
}

void OnePassFrameFloor(benchmark::State& state)
{
    renderFrames(state, false, false, 0, true);
}

void DeferredFrameWithShadows(benchmark::State& state)
{
    renderFrames(state, true, true);
}

void DeferredFrameWithLights(benchmark::State& state)
{
    renderFrames(state, true, false, int(state.range(0)));
}

} // namespace

BENCHMARK(ForwardFrameBaseline)->Arg(200)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OnePassFrameFloor)->Arg(200)->Arg(20000)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DeferredFrame)->Arg(200)->Arg(1000)->Arg(20000)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DeferredFrameWithShadows)->Arg(200)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DeferredFrameWithLights)->Arg(32)->Arg(3000)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    initAppDir();
    IView3DService service;
    ServiceRegistry::instance()->registerService(&service, IView3DService::Identifier);
    Q3DView* view = startShownView(app);
    if (!view)
        return 1;
    // The cases in turns, three runs each with a scene of its own, so that the two sides of each
    // goal meet the same load of a shared machine.
    initializeInTurns(&argc, argv, 3);
    benchmark::RunSpecifiedBenchmarks();
    if (s_frames.count("forward200") && s_frames.count("deferred200")) {
        const double forward = medianFrame("forward200");
        std::printf("deferred 200 / forward 200 = %.2f\n", medianFrame("deferred200") / forward);
        // The allowance is 1.5 times forward plus 15 ms: not a multiple, so the ratio is to it.
        reportGoalAtMost("deferred.frame_per_allowance", GoalBase::Reference,
                         medianFrame("deferred200") / (1.5 * forward + 15.0), 1);
    }
    if (s_frames.count("deferred200") && s_frames.count("deferred1000"))
        reportGoalAtMost("deferred.1000_per_200", GoalBase::Reference,
                         medianFrame("deferred1000") / medianFrame("deferred200"), 5);
    if (s_frames.count("one_pass200") && s_frames.count("one_pass20000") && s_frames.count("deferred200") &&
        s_frames.count("deferred20000")) {
        // What 19,800 more cubes add, so that the compositor's passes, the same at any count,
        // stay out of the ratio; in processor time, as the difference of two frames of the
        // wall clock is mostly the machine's other work.
        const auto processorFrame = [](const char* name) { return median(s_processorFrames[name]); };
        const double deferredDraws = processorFrame("deferred20000") - processorFrame("deferred200");
        const double onePassDraws = processorFrame("one_pass20000") - processorFrame("one_pass200");
        std::printf("19,800 cubes more: deferred %.1f ms (%.1f to %.1f), floor %.1f ms (%.1f to %.1f) of processor time\n",
                    deferredDraws, processorFrame("deferred200"), processorFrame("deferred20000"), onePassDraws,
                    processorFrame("one_pass200"), processorFrame("one_pass20000"));
        reportGoalAtMost("deferred.many_draws_per_forward", GoalBase::Floor, deferredDraws / onePassDraws, 1.5);
    }
    if (s_frames.count("deferred200") && s_frames.count("shadows200"))
        reportGoalAtMost("deferred.shadows_per_no_shadows", GoalBase::Floor,
                         medianFrame("shadows200") / medianFrame("deferred200"), 1.6);
    if (s_frames.count("lights32") && s_frames.count("lights3000"))
        reportGoalAtMost("deferred.lights_3000_per_32", GoalBase::Reference,
                         medianFrame("lights3000") / medianFrame("lights32"), 1.5);
    delete view;
    RenderEngine::resetInstance();
    ServiceRegistry::instance()->reset();
    return 0;
}
