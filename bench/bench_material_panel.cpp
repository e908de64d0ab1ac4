// The material panel's reaction to a 3D selection: the object handed over (setObject), then
// its picked part made current (selectMaterial, the last part, so the whole list is walked),
// for an object of 200 material parts (Select/200) against one of 10 (Select/10) in the same
// run. The picked part reflects, so both editors are placed. Goal: Select/200 within 2 times
// Select/10; the part list must cost little beside binding and placing the editors.
// Headless: the engine's scene without a render system, Qt offscreen.

#include "HiddenEngine.h"
#include "document/environment/HomeEnvCube.h"
#include "document/home/DocumentRegistration.h"
#include "document/materials/EnvReflectMaterial.h"
#include "foundation/CommandManager.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"
#include "render/RenderEngine.h"
#include "render/ViewGlobals.h"
#include "scene3d/EnvCube3dObject.h"
#include "tests/scene3d_view/MaterialObject.h"
#include "ui/QMaterialWidget.h"
#include "ui/properties/PropertyManager.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

QMaterialWidget* panel = nullptr;

template<class T>
void writeField(EntityBase* entity, const char* name, const T& value)
{
    entity->classDefinition()->findField(name)->value<T>(entity) = value;
}

// An object of `parts` materials named "part 0" onwards; the last one reflects the first cube.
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
        picked = object->owned.back()->orginalName();
    }
    // The object ends with its entity.
    ~PartedObject() { pillar->destroy(); }

    HomePillar* pillar;
    MaterialObject* object;
    QString picked;
};

void Select(benchmark::State& state)
{
    PartedObject target(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        panel->setObject(target.object);
        panel->selectMaterial(target.picked);
        benchmark::DoNotOptimize(panel->currentMaterial());
    }
    if (panel->currentMaterial() != target.object->owned.back())
        state.SkipWithError("the picked part did not become current");
    panel->setObject(nullptr);
}
BENCHMARK(Select)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

// The engine's scene without a render system, in a program directory whose plug-in list
// names only the octree scene manager: scene nodes work, nothing is drawn.
bool startSceneOnlyEngine(const QTemporaryDir& programDir)
{
    QDir(programDir.path()).mkpath("engine");
    writeFileBytes(QByteArray("PluginFolder=" HOMEDESIGN_OGRE_PLUGIN_DIR "\nPlugin=Plugin_OctreeSceneManager\n"),
                   programDir.filePath("engine/ogreplugins.cfg"));
    setAppDir(programDir.path());
    RenderEngine::instance();
    return ViewGlobals::sceneManager() != nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    useOffscreenQtByDefault();
    QApplication app(argc, argv);
    registerDocumentClasses();
    QTemporaryDir programDir;
    if (!programDir.isValid() || !startSceneOnlyEngine(programDir))
        return 1;
    auto buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    {
        Ogre::MaterialManager::getSingleton().initialise();
        ICommandManager commands;
        PropertyManager properties;
        ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
        ServiceRegistry::instance()->registerService(&properties, IPropertyWidgetRefresher::serviceId);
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
            QMaterialWidget widget;
            panel = &widget;
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            panel = nullptr;
        }
        for (HomeEnvCube* cube : cubes)
            cube->destroy();
        ServiceRegistry::instance()->reset();
    }
    RenderEngine::resetInstance();
    buffers.reset();
    return 0;
}
