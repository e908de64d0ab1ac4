// Picking in the 3D view, which the select tool runs on every mouse move: the scene prober
// through 1,000 and 10,000 boxes, a downward ray meeting 10 of them (a stack of ten at the
// origin; the rest stand on the ground around it). The goal: ten times the boxes costs at
// most three times as much, since the octree keeps the prober from visiting every box.
// BoxTestAll/N, a plain loop testing the ray against every box's bounds, is what visiting every
// box would cost: a reference, not a floor. Goals: Probe/10000 within 3 times Probe/1000, and
// no dearer than BoxTestAll/10000.
// Run under xvfb-run: the octree scene manager comes with the GL render system.

#include "CaseTimes.h"
#include "HiddenEngine.h"
#include "foundation/Files.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/SceneProber.h"
#include "render/scene/ViewGlobals.h"
#include "tests/render/TestMeshes.h"

#include <OgreEntity.h>
#include <OgreRoot.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

Ogre::MeshPtr boxMesh()
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName("benchBox");
    return mesh ? mesh : makeTwoPartCube("benchBox");
}

// count boxes: ten stacked at the origin, the others on a ground grid with the origin's cell left free.
class BoxScene
{
public:
    explicit BoxScene(int count)
    {
        Ogre::SceneManager* scene = ViewGlobals::sceneManager();
        group = scene->getRootSceneNode()->createChildSceneNode();
        setProbeMask(group, 1);
        for (int i = 0; i < 10; ++i)
            add(Ogre::Vector3(0, 0, 1.5f * i));
        const int side = int(std::ceil(std::sqrt(double(count - 10 + 1))));
        int placed = 10;
        for (int row = 0; row < side && placed < count; ++row) {
            for (int column = 0; column < side && placed < count; ++column) {
                const Ogre::Vector3 at(3.0f * (column - side / 2), 3.0f * (row - side / 2), 0);
                if (at.x == 0 && at.y == 0)
                    continue;
                add(at);
                ++placed;
            }
        }
        group->_update(true, false);
    }
    ~BoxScene()
    {
        Ogre::SceneManager* scene = ViewGlobals::sceneManager();
        for (Ogre::Entity* entity : entities)
            scene->destroyEntity(entity);
        group->removeAndDestroyAllChildren();
        scene->destroySceneNode(group);
    }

    std::vector<Ogre::Entity*> entities;

private:
    void add(const Ogre::Vector3& at)
    {
        Ogre::Entity* entity = ViewGlobals::sceneManager()->createEntity(boxMesh());
        group->createChildSceneNode(at)->attachObject(entity);
        entities.push_back(entity);
    }

    Ogre::SceneNode* group;
};

const Ogre::Ray Down(Ogre::Vector3(0.1f, 0.1f, 100), Ogre::Vector3::NEGATIVE_UNIT_Z);

void Probe(benchmark::State& state)
{
    BoxScene boxes(int(state.range(0)));
    Ogre::SceneProber prober(ViewGlobals::sceneManager());
    for (auto _ : state) {
        Ogre::Vector3 point;
        benchmark::DoNotOptimize(prober.probe(Down, 1, &point));
    }
}

void BoxTestAll(benchmark::State& state)
{
    BoxScene boxes(int(state.range(0)));
    for (auto _ : state) {
        int met = 0;
        for (const Ogre::Entity* entity : boxes.entities)
            met += Ogre::Math::intersects(Down, entity->getWorldBoundingBox(true)).first;
        benchmark::DoNotOptimize(met);
    }
}

} // namespace

BENCHMARK(Probe)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoxTestAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    useOffscreenQtByDefault();
    QApplication app(argc, argv);
    if (!startHiddenEngine())
        return 1;
    initializeInTurns(&argc, argv, 5);
    const CaseTimes times = runBenchmarks();
    reportCaseRatio(times, "scene_probe.10000_per_1000_boxes", "Probe/10000", "Probe/1000", GoalBase::Reference, 3);
    reportCaseRatio(times, "scene_probe.probe_per_box_test_all", "Probe/10000", "BoxTestAll/10000", GoalBase::Reference,
                    1);
    Ogre::MeshManager::getSingleton().removeAll();
    RenderEngine::resetInstance();
    return 0;
}
