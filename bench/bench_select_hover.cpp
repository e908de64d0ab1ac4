// A mouse move with the select tool, which probes the scene, finds the 3D object of the hit
// node and hands its entities to the hover highlight, over 2,000 objects. The goal: within
// 1.3 times the bare probe of the same ray (BareProbe), so the tool itself adds little.
// Run under xvfb-run: the octree scene manager comes with the GL render system.

#include "CaseTimes.h"
#include "HiddenEngine.h"
#include "MainCamera.h"
#include "document/contents/HomePillar.h"
#include "document/home/DocumentRegistration.h"
#include "document/home/HomeDocument.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/IView3D.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/SceneProber.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/scene/HomeScene3d.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "scene3d/tools/Object3DEditor.h"
#include "scene3d/tools/Select3DViewHandler.h"
#include "tests/render/CameraRayView.h"
#include "tests/render/TestMeshes.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int ObjectCount = 2000;
constexpr int PillarType = 7;

// One box per object, on a ground grid of 3 m cells.
class BenchBox : public ObjectBase3d
{
public:
    explicit BenchBox(HomeEntityBase* entity) : ObjectBase3d(entity, nullptr) {}
    void build() override
    {
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName("benchBox");
        Ogre::Entity* box = ViewGlobals::sceneManager()->createEntity(mesh ? mesh : makeTwoPartCube("benchBox"));
        sceneNode()->createChildSceneNode()->attachObject(box);
        addEntity(box);
        setProbeMask(sceneNode(), 1);
    }
    void applyEntity(HomeEntityBase*) override {}
};

// The document's pillars shown as boxes, the selection service and the camera above the
// middle of the grid, looking down at a box.
struct HoverScene
{
    HoverScene()
    {
        ObjectBase3d::registerCreator(PillarType, [](HomeEntityBase* e) { return new BenchBox(e); });
        ServiceRegistry::instance()->registerService(&scene3d, HomeScene3d::Identifier);
        ServiceRegistry::instance()->registerService(&editor, Object3DEditor::Identifier);
        documentChanged.emit(&document);
        viewModeChanged.emit(true, false);
        RenderEngine::instance()->initialised.emit();
        const int side = int(std::ceil(std::sqrt(double(ObjectCount))));
        for (int i = 0; i < ObjectCount; ++i) {
            document.addEntity(new HomePillar);
            scene3d.objects().back()->setPosition(Ogre::Vector3(3.0f * (i % side - side / 2), 3.0f * (i / side - side / 2), 0));
        }
        ViewGlobals::sceneManager()->getRootSceneNode()->_update(true, false);
        ViewGlobals::setCameraPosition(Ogre::Vector3(0.2f, -0.3f, 20));
        ViewGlobals::setCameraDirection(Ogre::Vector3(0.01f, 0.01f, -1));
        select.activate();
    }
    ~HoverScene()
    {
        select.deactivate();
        document.clear();
        ServiceRegistry::instance()->reset();
    }

    MainCamera camera;
    Signal<void(bool, bool)> viewModeChanged;
    HomeScene3d scene3d{&viewModeChanged};
    Object3DEditor editor;
    HomeDocument document;
    Select3DViewHandler select;
    CameraRayView view;
};

HoverScene* hoverScene = nullptr;

void BareProbe(benchmark::State& state)
{
    for (auto _ : state) {
        Ogre::SubEntity* part = nullptr;
        benchmark::DoNotOptimize(
            ViewGlobals::prober->probe(hoverScene->view.cameraRayAt(400, 300), 0xFFFFFFFFu, nullptr, &part));
    }
}

void SelectHover(benchmark::State& state)
{
    View3DMouseEvent move;
    move.x = 400;
    move.y = 300;
    for (auto _ : state)
        benchmark::DoNotOptimize(hoverScene->select.mouseMoved(&move, &hoverScene->view));
    if (!hoverScene->select.hovered())
        state.SkipWithError("the ray met no object");
}

} // namespace

BENCHMARK(BareProbe)->Unit(benchmark::kMicrosecond);
BENCHMARK(SelectHover)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    useOffscreenQtByDefault();
    QApplication app(argc, argv);
    registerDocumentClasses();
    if (!startHiddenEngine())
        return 1;
    initializeInTurns(&argc, argv, 9);
    {
        HoverScene scene;
        hoverScene = &scene;
        const CaseTimes times = runBenchmarks();
        reportCaseRatio(times, "select_hover.hover_per_bare_probe", "SelectHover", "BareProbe", GoalBase::Floor, 1.3);
        hoverScene = nullptr;
    }
    Ogre::MeshManager::getSingleton().removeAll();
    RenderEngine::resetInstance();
    return 0;
}
