// Furniture in the 3D view, at 800 x 600 in a render texture through the deferred compositor.
// Frame: 500 dining tables as furniture objects (cloned part materials, bindings, the object's
// nodes) against the same meshes drawn as bare entities with the shipped materials, the two
// scenes rendered in turns; the goal is at most 1.3 times the bare frame. Both frames must draw
// the same number of parts, and some: the benchmark fails otherwise. Move: one object moved as
// the plan does it (an undo step, the new position, the scene graph brought up to date) among
// 5,000 objects against among 50; the goal is at most 2 times. The cases run five times each,
// in turns; each run renders 5 frames to warm up, then 6 timed, or makes 200 moves. Medians
// are reported as "median_ms" / "median_us", goals after the run over all runs' frames and moves.
// Run under X: xvfb-run -a env QT_QPA_PLATFORM=xcb LP_NUM_THREADS=2 bin/bench_furniture
#include "BenchGoal.h"
#include "CaseTimes.h"
#include "ShownView.h"
#include "document/contents/HomeObject.h"
#include "document/home/DocumentRegistration.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/CommandManager.h"
#include "foundation/EntityTransformCommand.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"
#include "render/engine/DeferringPostEffect.h"
#include "render/engine/IView3DService.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/ViewGlobals.h"
#include "render/window/Q3DView.h"
#include "scene3d/objects/HomeObject3dObject.h"

#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMeshManager.h>
#include <OgreRenderObjectListener.h>
#include <OgreRenderTexture.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

const QString kTable = QStringLiteral("/innersymbol/dining_table.dxf");
// What each case measured, over all its runs.
std::map<std::string, std::vector<double>> s_samples;
double s_draws = 0;

void keep(const std::string& name, const std::vector<double>& values)
{
    s_samples[name].insert(s_samples[name].end(), values.begin(), values.end());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// count furniture objects of one symbol on a grid, 2 m apart.
class Furniture
{
public:
    Furniture(int count, const QString& url)
    {
        const Vector2 size = ISymbolManager::service()->getSymbol(url)->bounds().size();
        const int side = int(std::ceil(std::sqrt(double(count))));
        for (int i = 0; i < count; ++i) {
            auto* entity = new HomeObject;
            entity->setSymbolUrl(url);
            entity->setSymbolSize(size);
            entity->setPosition2d(Vector2(2.0f * float(i % side - side / 2), 2.0f * float(i / side - side / 2)));
            ObjectBase3d* object = ObjectBase3d::create(entity);
            object->initialise();
            entities.push_back(entity);
            objects.push_back(object);
        }
    }
    ~Furniture()
    {
        for (HomeObject* entity : entities)
            entity->destroy();
    }

    std::vector<HomeObject*> entities;
    std::vector<ObjectBase3d*> objects;
};

// The same entities, meshes and places as the furniture, without the objects: each part's
// mesh on a node of its own, drawn with the model's own material.
class BareEntities
{
public:
    explicit BareEntities(const Furniture& furniture)
    {
        Ogre::SceneManager* scene = ViewGlobals::sceneManager();
        scene->getRootSceneNode()->_update(true, false);
        for (ObjectBase3d* object : furniture.objects) {
            for (Ogre::Entity* source : object->entities()) {
                Ogre::Entity* e = scene->createEntity(source->getMesh());
                e->setMaterialName(modelMaterial(source));
                Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode();
                node->setPosition(source->getParentSceneNode()->_getDerivedPosition());
                node->setOrientation(source->getParentSceneNode()->_getDerivedOrientation());
                node->setScale(source->getParentSceneNode()->_getDerivedScale());
                node->attachObject(e);
                m_nodes.push_back(node);
            }
        }
    }
    void setVisible(bool visible)
    {
        for (Ogre::SceneNode* node : m_nodes)
            node->setVisible(visible);
    }

    ~BareEntities()
    {
        Ogre::SceneManager* scene = ViewGlobals::sceneManager();
        for (Ogre::SceneNode* node : m_nodes) {
            scene->destroyEntity(static_cast<Ogre::Entity*>(node->getAttachedObject(0)));
            scene->destroySceneNode(node);
        }
    }

private:
    // The clone's name starts with the model material's.
    static std::string modelMaterial(const Ogre::Entity* source)
    {
        const std::string name = source->getSubEntity(0)->getMaterialName();
        return name.substr(0, name.find("_custom_"));
    }

    std::vector<Ogre::SceneNode*> m_nodes;
};

class Target
{
public:
    Target()
    {
        m_texture = Ogre::TextureManager::getSingleton().createManual("benchFurnitureTarget", Ogre::RGN_DEFAULT,
                                                                       Ogre::TEX_TYPE_2D, 800, 600, 0,
                                                                       Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        m_target = m_texture->getBuffer()->getRenderTarget();
        m_target->setAutoUpdated(false);
        m_target->addViewport(ViewGlobals::camera);
        ViewGlobals::setCameraPosition(Ogre::Vector3(0, -30, 30));
        ViewGlobals::setCameraDirection(Ogre::Vector3(0, 1, -1).normalisedCopy());
    }
    ~Target()
    {
        m_target->removeAllViewports();
        Ogre::TextureManager::getSingleton().remove(m_texture);
    }
    // One frame, waited for: reading a pixel back finishes the software renderer's work.
    void frame()
    {
        m_target->update();
        Ogre::Image pixel(Ogre::PF_BYTE_RGBA, 1, 1);
        m_texture->getBuffer()->blitToMemory(Ogre::Box(0, 0, 1, 1), pixel.getPixelBox());
    }

private:
    Ogre::TexturePtr m_texture;
    Ogre::RenderTarget* m_target = nullptr;
};

// Counts the parts the scene manager draws, the compositor's G-buffer draws among them.
class DrawCounter : public Ogre::RenderObjectListener
{
public:
    DrawCounter() { ViewGlobals::sceneManager()->addRenderObjectListener(this); }
    ~DrawCounter() override { ViewGlobals::sceneManager()->removeRenderObjectListener(this); }
    void notifyRenderSingleObject(Ogre::Renderable*, const Ogre::Pass*, const Ogre::AutoParamDataSource*,
                                  const Ogre::LightList*, bool) override
    {
        ++m_count;
    }
    // The count since the last take.
    size_t take() { return std::exchange(m_count, 0); }

private:
    size_t m_count = 0;
};

// Shows one of the two scenes and hides the other.
void show(const Furniture& furniture, BareEntities& bare, bool objects)
{
    for (ObjectBase3d* object : furniture.objects)
        object->sceneNode()->setVisible(objects, true);
    bare.setVisible(!objects);
}

double timedFrame(Target& target)
{
    const auto start = std::chrono::steady_clock::now();
    target.frame();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// The two scenes take turns frame by frame, so that whatever else the machine does weighs on
// both alike; the reported time is the furniture frame's.
void FurnitureFrameAgainstBareEntities(benchmark::State& state)
{
    Furniture furniture(int(state.range(0)), kTable);
    BareEntities bare(furniture);
    RenderEngine::instance()->postEffect()->activate();
    Target target;
    for (int i = 0; i < 5; ++i) {
        show(furniture, bare, true);
        target.frame();
        show(furniture, bare, false);
        target.frame();
    }
    std::vector<double> objects, bareTimes;
    DrawCounter draws;
    size_t objectDraws = 0, bareDraws = 0;
    for (auto _ : state) {
        show(furniture, bare, false);
        draws.take();
        bareTimes.push_back(timedFrame(target) * 1000.0);
        bareDraws = draws.take();
        show(furniture, bare, true);
        const double took = timedFrame(target);
        objectDraws = draws.take();
        state.SetIterationTime(took);
        objects.push_back(took * 1000.0);
    }
    state.counters["draws"] = double(objectDraws);
    state.counters["bare_draws"] = double(bareDraws);
    // A missing model draws nothing on both sides, which would compare two empty frames.
    if (objectDraws == 0 || objectDraws != bareDraws) {
        state.SkipWithError("the furniture and the bare entities drew different parts, or none");
        return;
    }
    state.counters["median_ms"] = median(objects);
    state.counters["bare_median_ms"] = median(bareTimes);
    keep("objects", objects);
    keep("bare", bareTimes);
    s_draws = double(objectDraws);
}

void MoveOneObject(benchmark::State& state)
{
    Furniture furniture(int(state.range(0)), QStringLiteral("/innersymbol/wardrobe.dxf"));
    HomeObject* moved = furniture.entities[furniture.entities.size() / 2];
    Ogre::SceneNode* root = ViewGlobals::sceneManager()->getRootSceneNode();
    root->_update(true, false);
    ICommandManager* commands = ICommandManager::service();
    std::vector<double> times;
    float step = 0.01f;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        commands->push(new EntityTransformCommand(static_cast<IResizableEntity*>(moved), nullptr, nullptr));
        moved->setPosition2d(moved->getPosition2d() + Vector2(step, 0));
        root->_update(true, false);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        times.push_back(took.count() * 1e6);
        step = -step;
    }
    commands->clear();
    state.counters["median_us"] = median(times);
    keep("move" + std::to_string(state.range(0)), times);
}

} // namespace

BENCHMARK(FurnitureFrameAgainstBareEntities)->Arg(500)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MoveOneObject)->Arg(50)->Arg(5000)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    initAppDir();
    registerDocumentClasses();
    HomeObject3dObject::registerCreator();
    IView3DService service;
    ICommandManager commands;
    ServiceRegistry::instance()->registerService(&service, IView3DService::Identifier);
    ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
    auto symbols = std::make_unique<ISymbolManager>();
    ServiceRegistry::instance()->registerService(symbols.get(), ISymbolManager::kServiceId);
    Q3DView* view = startShownView(app);
    if (!view)
        return 1;
    // The cases in turns, five runs each with scenes of their own, so that the two sizes of a
    // move meet the same load of a shared machine and the same heap.
    initializeInTurns(&argc, argv, 5);
    benchmark::RunSpecifiedBenchmarks();
    if (s_samples.count("objects") && s_samples.count("bare")) {
        std::printf("%.0f parts drawn in each frame\n", s_draws);
        reportGoalAtMost("furniture.frame_per_bare_entities", GoalBase::Floor,
                         median(s_samples["objects"]) / median(s_samples["bare"]), 1.3);
    }
    if (s_samples.count("move50") && s_samples.count("move5000"))
        reportGoalAtMost("furniture.move_among_5000_per_50", GoalBase::Reference,
                         median(s_samples["move5000"]) / median(s_samples["move50"]), 2);
    delete view;
    RenderEngine::resetInstance();
    ServiceRegistry::instance()->reset();
    return 0;
}
