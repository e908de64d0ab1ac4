// A 3D selection of an object with 200 material parts against one with 10, in the same run.
// Toolbar/N: the 3D toolbar's whole reaction (Object3DEditor::select emits selectionChanged;
// the toolbar shows its selection frame, which fills the operation, property and material
// panes, the material panel with the picked part current). Panel/N: the material panel's own
// share (setObject, then selectMaterial). The picked part is the last one, so the whole part
// list is walked, and it reflects, so both editors are placed.
// Goal: Toolbar/200 within 2 times Toolbar/10.
// Headless: the engine's scene without a render system, Qt offscreen.

#include "CaseTimes.h"
#include "HiddenEngine.h"
#include "document/environment/HomeEnvCube.h"
#include "document/home/DocumentRegistration.h"
#include "document/home/HomeDocument.h"
#include "document/materials/EnvReflectMaterial.h"
#include "foundation/CommandManager.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"
#include "render/engine/IView3DService.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/SceneProber.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/building/HouseBox.h"
#include "scene3d/lights/EnvCube3dObject.h"
#include "scene3d/tools/Object3DEditor.h"
#include "tests/render/CameraRayView.h"
#include "tests/scene3d_view/MaterialObject.h"
#include "ui/InterfaceRegistration.h"
#include "ui/Q3dObjectOpFrame.h"
#include "ui/QMaterialWidget.h"
#include "ui/Toolbar3dTools.h"
#include "ui/properties/PropertyManager.h"
#include "ui/q3dopwidget.h"
#include "widgets/IEditorApp.h"
#include "widgets/QOperationPanel.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

QMaterialWidget* panel = nullptr;
q3dopwidget* toolbar = nullptr;
Object3DEditor* selection = nullptr;

template<class T>
void writeField(EntityBase* entity, const char* name, const T& value)
{
    entity->classDefinition()->findField(name)->value<T>(entity) = value;
}

// An object of `parts` materials named "part 0" onwards, shown as one box whose part is bound
// to the last material; that one reflects the first cube.
struct PartedObject {
    explicit PartedObject(int parts) : pillar(new HomePillar), object(new MaterialObject(pillar))
    {
        for (int i = 0; i < parts; ++i) {
            auto* material = new RenderMaterial;
            writeField(material, "orginalName", QStringLiteral("part %1").arg(i));
            object->owned.push_back(material);
        }
        auto* reflection = new EnvReflectMaterial;
        reflection->setRefCube("cube-1");
        object->owned.back()->setEnvReflectMaterial(reflection);
        auto* box = new HouseBox(object, nullptr, 0);
        object->children.push_back(box);
        part = box->entity()->getSubEntity(0);
        object->bindMaterial(part, object->owned.back());
    }
    // The object ends with its entity.
    ~PartedObject() { pillar->destroy(); }

    HomePillar* pillar;
    MaterialObject* object;
    Ogre::SubEntity* part = nullptr;
};

bool pickedPartIsCurrent(const PartedObject& target)
{
    return panel->currentMaterial() == target.object->owned.back();
}

void Toolbar(benchmark::State& state)
{
    // Two alike objects taken in turn: every selection is a new one.
    PartedObject first(static_cast<int>(state.range(0)));
    PartedObject second(static_cast<int>(state.range(0)));
    QMaterialWidget* framePanel = nullptr;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        PartedObject& target = flip ? first : second;
        selection->select(target.object, target.object->sceneNode(), target.part);
        // What the selection posted (layouts, repaints) runs before the next one, as in the
        // program's event loop; left queued it would pile up and slow every later post.
        QCoreApplication::processEvents();
    }
    if (toolbar->selectionFrame())
        framePanel = toolbar->selectionFrame()->materialWidget();
    if (!framePanel || framePanel->currentMaterial() != (flip ? first : second).object->owned.back())
        state.SkipWithError("the picked part did not become current in the selection frame");
    selection->select(nullptr, nullptr, nullptr);
}
BENCHMARK(Toolbar)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

void Panel(benchmark::State& state)
{
    PartedObject target(static_cast<int>(state.range(0)));
    const QString picked = target.object->owned.back()->orginalName();
    for (auto _ : state) {
        panel->setObject(target.object);
        panel->selectMaterial(picked);
        QCoreApplication::processEvents();
    }
    if (!pickedPartIsCurrent(target))
        state.SkipWithError("the picked part did not become current");
    panel->setObject(nullptr);
}
BENCHMARK(Panel)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

// The engine's scene without a render system, in a program directory whose plug-in list
// names only the octree scene manager: scene nodes and meshes work, nothing is drawn.
bool startSceneOnlyEngine(const QTemporaryDir& programDir)
{
    QDir(programDir.path()).mkpath("engine");
    writeFileBytes(QByteArray("PluginFolder=" HOMEDESIGN_OGRE_PLUGIN_DIR "\nPlugin=Plugin_OctreeSceneManager\n"),
                   programDir.filePath("engine/ogreplugins.cfg"));
    setAppDir(programDir.path());
    RenderEngine::instance();
    return ViewGlobals::sceneManager() != nullptr;
}

// The services the toolbar and its panels look up, registered as the program registers them.
struct Services {
    Services()
    {
        Ogre::SceneManager* scene = ViewGlobals::sceneManager();
        ViewGlobals::camera = scene->createCamera("MainCamera");
        ViewGlobals::cameraNode = scene->createSceneNode("mainCameraNode");
        ViewGlobals::cameraNode->attachObject(ViewGlobals::camera);
        ViewGlobals::prober = new Ogre::SceneProber(scene);
        view3d.setView(&view);
        ServiceRegistry* registry = ServiceRegistry::instance();
        registry->registerService(&view3d, IView3DService::Identifier);
        registry->registerService(&commands, ICommandManager::serviceId);
        registry->registerService(&properties, IPropertyManager::serviceId);
        registry->registerService(&editor, Object3DEditor::Identifier);
        registry->registerService(&editorApp, IEditorApp::kServiceId);
        sidePanel.resize(261, 742);
        sidePanel.show();
        editorApp.set3DOperationPanel(&sidePanel);
    }
    ~Services()
    {
        editorApp.show3DOperationPanel(nullptr);
        ServiceRegistry::instance()->reset();
        delete ViewGlobals::prober;
        ViewGlobals::prober = nullptr;
        ViewGlobals::camera = nullptr;
        ViewGlobals::cameraNode = nullptr;
    }

    CameraRayView view;
    IView3DService view3d;
    ICommandManager commands;
    PropertyManager properties;
    Object3DEditor editor;
    IEditorApp editorApp;
    QOperationPanel sidePanel;
};

} // namespace

int main(int argc, char** argv)
{
    useOffscreenQtByDefault();
    QApplication app(argc, argv);
    registerDocumentClasses();
    registerInterfacePanels();
    QTemporaryDir programDir;
    if (!programDir.isValid() || !startSceneOnlyEngine(programDir))
        return 1;
    auto buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    Ogre::MaterialManager::getSingleton().initialise();
    HomeDocument::createCurrent();
    {
        Services services;
        // Two cubes for the reflection's cube list.
        std::vector<HomeEnvCube*> cubes;
        for (int i = 1; i <= 2; ++i) {
            auto* cube = new HomeEnvCube;
            writeField(cube, "name", QStringLiteral("cube %1").arg(i));
            writeField(cube, "guid", QStringLiteral("cube-%1").arg(i));
            new EnvCube3dObject(cube);
            cubes.push_back(cube);
        }
        {
            q3dopwidget operateBar;
            operateBar.setOperateMode(ModeSelect);
            QMaterialWidget widget;
            toolbar = &operateBar;
            panel = &widget;
            selection = &services.editor;
            initializeInTurns(&argc, argv, 5);
            const CaseTimes times = runBenchmarks();
            benchmark::Shutdown();
            reportCaseRatio(times, "material_panel.toolbar_200_per_10_parts", "Toolbar/200", "Toolbar/10",
                            GoalBase::Reference, 2);
            toolbar = nullptr;
            panel = nullptr;
            selection = nullptr;
        }
        for (HomeEnvCube* cube : cubes)
            cube->destroy();
    }
    HomeDocument::current()->clear();
    RenderEngine::resetInstance();
    buffers.reset();
    return 0;
}
