// One drag step of the 3D move tool (the mouse move through the 3D view service, the entity's
// position, its signals, the object's node and the arrows following) among 2,000 furniture
// objects, against its floor: the same camera ray crossed with the same drag plane and the
// object's node set to the point and brought up to date, its place in the octree with it
// (BareRayAndSet), which the step does too: a node only set waits for the next frame to be
// brought up to date, work the step does now and a floor that left it out would never pay.
// Goals: among 2,000
// objects within 1.5 times the floor, and within 1.2 times the same step among 20: a drag step
// touches its own object only.
// Run under xvfb-run: the octree scene manager comes with the GL render system.

#include "CaseTimes.h"
#include "HiddenEngine.h"
#include "MainCamera.h"
#include "document/contents/HomeObject.h"
#include "document/home/DocumentRegistration.h"
#include "foundation/CommandManager.h"
#include "foundation/ServiceRegistry.h"
#include "render/engine/IView3DService.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/IView3D.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "scene3d/tools/Move3DViewHandler.h"
#include "tests/render/CameraRayView.h"
#include "tests/render/TestMeshes.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A furniture object shown as a box that follows its entity's position.
class BenchFurniture : public ObjectBase3d
{
public:
    explicit BenchFurniture(HomeObject* entity) : ObjectBase3d(entity, nullptr), m_object(entity) {}
    void build() override
    {
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName("benchBox");
        Ogre::Entity* box = ViewGlobals::sceneManager()->createEntity(mesh ? mesh : makeTwoPartCube("benchBox"));
        sceneNode()->createChildSceneNode()->attachObject(box);
        addEntity(box);
        setProbeMask(sceneNode(), 1);
    }
    void applyEntity(HomeEntityBase*) override { sceneNode()->setPosition(m_object->position3d()); }

private:
    HomeObject* m_object;
};

// The pixel of a world point in the 800 x 600 view.
Ogre::Vector2 pixelOf(const Ogre::Vector3& p)
{
    const Ogre::Vector3 ndc = ViewGlobals::camera->getProjectionMatrix() * (ViewGlobals::camera->getViewMatrix() * p);
    return {(ndc.x + 1) * 400, (1 - ndc.y) * 300};
}

// Objects on a ground grid of 3 m cells, the move tool in slot 1 on the middle one, the
// camera in front of it.
struct DragScene
{
    explicit DragScene(int count)
    {
        service.setView(&view);
        ServiceRegistry::instance()->registerService(&service, IView3DService::Identifier);
        ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);

        const int side = int(std::ceil(std::sqrt(double(count))));
        for (int i = 0; i < count; ++i) {
            auto* entity = new HomeObject;
            entity->setModelBounds(Ogre::AxisAlignedBox(-0.5f, -0.5f, 0, 0.5f, 0.5f, 1));
            entity->setPosition3d(Ogre::Vector3(3.0f * (i % side - side / 2), 3.0f * (i / side - side / 2), 0));
            auto* object = new BenchFurniture(entity);
            object->initialise();
            entities.push_back(entity);
            objects.push_back(object);
        }
        ViewGlobals::sceneManager()->getRootSceneNode()->_update(true, false);
        target = entities[size_t(count / 2)];
        targetObject = objects[size_t(count / 2)];
        startPosition = target->position3d();
        const Ogre::Vector3 centre = target->position3d() + Ogre::Vector3(0, 0, 0.5f);
        ViewGlobals::setCameraPosition(centre + Ogre::Vector3(0, -8, 4));
        ViewGlobals::setCameraDirection(Ogre::Vector3(0, 8, -4));
        service.setHandler(&tool, 1);
        tool.setTarget(targetObject, target);

        Ogre::SceneNode* arrow = tool.arrow(0)->sceneNode();
        const Ogre::Vector2 at = pixelOf(arrow->_getDerivedPosition() + Ogre::Vector3(0.3f, 0, 0) * arrow->_getDerivedScale());
        start[0] = int(std::lround(at.x));
        start[1] = int(std::lround(at.y));
        View3DMouseEvent press;
        press.x = start[0];
        press.y = start[1];
        press.button = View3DLeftButton;
        service.mousePressed(&press);
    }
    ~DragScene()
    {
        service.setHandler(nullptr, 1);
        for (HomeObject* entity : entities)
            entity->destroy();
        ServiceRegistry::instance()->reset();
    }

    MainCamera camera;
    IView3DService service;
    ICommandManager commands;
    CameraRayView view;
    Move3DViewHandler tool;
    std::vector<HomeObject*> entities;
    std::vector<ObjectBase3d*> objects;
    HomeObject* target = nullptr;
    ObjectBase3d* targetObject = nullptr;
    Ogre::Vector3 startPosition;
    int start[2] = {};
};

// Two pixels the drag moves between, so each step changes the position.
int stepX(const DragScene& scene, int64_t i)
{
    return scene.start[0] + (i % 2 == 0 ? 20 : 40);
}

void BareRayAndSet(benchmark::State& state)
{
    DragScene scene(int(state.range(0)));
    // The plane the tool drags the x arrow in: through the object's centre, facing the camera
    // as far as a plane that holds the axis can.
    const Ogre::Vector3 axis = Ogre::Vector3::UNIT_X;
    const Ogre::Vector3 normal = ViewGlobals::cameraDirection().crossProduct(axis).crossProduct(axis).normalisedCopy();
    const Ogre::Plane plane(normal, scene.startPosition + Ogre::Vector3(0, 0, 0.5f));
    Ogre::SceneNode* node = scene.targetObject->sceneNode();
    int64_t i = 0;
    for (auto _ : state) {
        const Ogre::Ray ray = scene.view.cameraRayAt(stepX(scene, i++), scene.start[1]);
        node->setPosition(ray.getPoint(ray.intersects(plane).second));
        node->_update(true, false);
    }
}

void MoveToolDragStep(benchmark::State& state)
{
    DragScene scene(int(state.range(0)));
    if (!scene.tool.isDragging()) {
        state.SkipWithError("the press missed the x arrow");
        return;
    }
    View3DMouseEvent move;
    move.y = scene.start[1];
    int64_t i = 0;
    for (auto _ : state) {
        move.x = stepX(scene, i++);
        scene.service.mouseMoved(&move);
    }
    if (scene.target->position3d() == scene.startPosition)
        state.SkipWithError("the drag did not move the object");
}

} // namespace

BENCHMARK(BareRayAndSet)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(MoveToolDragStep)->Arg(2000)->Arg(20)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    useOffscreenQtByDefault();
    QApplication app(argc, argv);
    registerDocumentClasses();
    if (!startHiddenEngine())
        return 1;
    initializeInTurns(&argc, argv, 9);
    const CaseTimes times = runBenchmarks();
    reportCaseRatio(times, "move_tool.step_per_floor", "MoveToolDragStep/2000", "BareRayAndSet/2000", GoalBase::Floor, 1.5);
    reportCaseRatio(times, "move_tool.step_among_2000_per_20", "MoveToolDragStep/2000", "MoveToolDragStep/20",
                    GoalBase::Reference, 1.2);
    Ogre::MeshManager::getSingleton().removeAll();
    RenderEngine::resetInstance();
    return 0;
}
