// Building the quads of walls: 5,000 HousePlanes against 5,000 bare entities of one quad mesh,
// all showing one copy of the same material as the planes do, in the same run. The goal:
// HousePlanes cost at most 1.5 times the bare entities, which do a subset of their work.
// Run under xvfb-run: materials and their programs need the GL render system.

#include "CaseTimes.h"
#include "HiddenEngine.h"
#include "foundation/Files.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/ObjectNodes.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/building/HousePlane.h"
#include "scene3d/materials/MaterialClone.h"
#include "scene3d/scene/SceneContainerNode.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <QApplication>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Count = 5000;
const char* const Material = "white_wall_deferr";

std::vector<MeshVertex> quad()
{
    std::vector<MeshVertex> v(4);
    const float p[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        std::copy(p[i], p[i] + 3, v[i].position);
        v[i].normal[1] = 1;
    }
    return v;
}

// Times `make`; what it made is taken down untimed, and then the engine does what the next
// frame would do first: it files the passes made since the last frame and deletes those given
// up. Without that they pile up and slow every later round, of whichever case runs second the
// more. One round runs before the timed ones: the first pays for fresh memory and the
// material's first use, which whichever case ran first would carry.
template <class Make, class TakeDown>
void measure(benchmark::State& state, Make make, TakeDown takeDown)
{
    const auto round = [&] {
        auto made = make();
        state.PauseTiming();
        takeDown(made);
        Ogre::Pass::processPendingPassUpdates();
        state.ResumeTiming();
    };
    takeDown(make());
    Ogre::Pass::processPendingPassUpdates();
    for (auto _ : state)
        round();
}

void Planes(benchmark::State& state)
{
    const auto make = [] {
        std::vector<HousePlane*> planes;
        planes.reserve(Count);
        for (int i = 0; i < Count; ++i) {
            auto* plane = new HousePlane(2.0f, 2.8f, Material, 1.0f, nullptr);
            plane->setKind(0);
            planes.push_back(plane);
        }
        return planes;
    };
    measure(state, make, [](const std::vector<HousePlane*>& planes) {
        for (HousePlane* plane : planes)
            plane->destroy();
    });
}

void BareEntities(benchmark::State& state)
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    const Ogre::MaterialPtr material =
        privateMaterialCopy(*Ogre::MaterialManager::getSingleton().getByName(Material), "bareQuadMaterial");
    const Ogre::MeshPtr mesh = SceneContainerNode::buildMesh("bareQuad", quad(), {0, 2, 1, 1, 2, 3});
    const auto make = [&] {
        std::vector<Ogre::Entity*> entities;
        entities.reserve(Count);
        for (int i = 0; i < Count; ++i) {
            Ogre::Entity* entity = scene->createEntity(mesh);
            entity->setMaterial(material);
            scene->getRootSceneNode()->createChildSceneNode()->attachObject(entity);
            entities.push_back(entity);
        }
        return entities;
    };
    measure(state, make, [&](const std::vector<Ogre::Entity*>& entities) {
        for (Ogre::Entity* entity : entities) {
            Ogre::SceneNode* node = entity->getParentSceneNode();
            scene->destroyEntity(entity);
            destroyNodeTree(node);
        }
    });
    Ogre::MeshManager::getSingleton().remove(mesh);
}

} // namespace

BENCHMARK(Planes)->Unit(benchmark::kMillisecond);
BENCHMARK(BareEntities)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    useOffscreenQtByDefault();
    QApplication app(argc, argv);
    if (!startHiddenEngine())
        return 1;
    RenderEngine::instance()->loadResources();
    initializeInTurns(&argc, argv, 5);
    const CaseTimes times = runBenchmarks();
    reportCaseRatio(times, "house_plane.planes_per_bare_entities", "Planes", "BareEntities", GoalBase::Floor, 1.5);
    RenderEngine::resetInstance();
    return 0;
}
