/*
 * Places power boxes and power panels on a wall by sending mouse and key events straight to the
 * placing tools. The world points of the tests are projected to pixels by at, and CameraRays turns
 * those pixels back into rays, so both must assume the same 800 x 600 window. A tool shows a
 * preview object from activation on, and a press turns that preview into the placed object. The
 * box tool then has no preview left, while the panel tool goes on with a new one.
 */
#include "SceneViewFixture.h"

#include "foundation/CommandManager.h"
#include "foundation/ServiceRegistry.h"
#include "render/IView3D.h"

#include "document/WallTestSupport.h"
#include "document/contents/HomeDoor.h"
#include "document/home/HomeDocument.h"
#include "document/wiring/HomePowerBox.h"
#include "document/wiring/HomePowerPanel.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/Files.h"
#include "foundation/geometry/Box3d.h"
#include "scene3d/DistanceLabel.h"
#include "scene3d/WallPlaceObjectViewHandler.h"
#include "scene3d/HomeScene3d.h"
#include "scene3d/Scene3dRegistration.h"


namespace {

// Rays from the engine's camera over an 800 x 600 window.
struct CameraRays : IView3D
{
    Ogre::Ray cameraRayAt(int x, int y) override
    {
        // Ogre expects viewport coordinates from 0 to 1, so pixel (400, 300) becomes (0.5, 0.5),
        // the middle of the view.
        return ViewGlobals::camera->getCameraToViewportRay(x / 800.0f, y / 600.0f);
    }
    Ogre::Vector2 viewportPointAt(int x, int y) override { return {x / 800.0f, y / 600.0f}; }
};

// One 6 m wall shown by the 3D scene, seen from 5 m in front of its face 0 (y = -0.1).
class WallPlaceGlTest : public SceneViewFixture
{
protected:
    void SetUp() override
    {
        SceneViewFixture::SetUp();
        ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
        registerScene3dObjects();
        scene3d = std::make_unique<HomeScene3d>(&viewModeChanged);
        ServiceRegistry::instance()->registerService(scene3d.get(), HomeScene3d::Identifier);
        HomeDocument::createCurrent();
        viewModeChanged.emit(true, false);
        // The base SetUp started the engine before the scene object was made, so the signal is
        // emitted by hand for listeners connected since then.
        RenderEngine::instance()->initialised.emit();
        wall = new HomeWall;
        wall->setDirection(HomeWall::AlongX);
        wall->setPosition1({0, 0}, true);
        wall->setPosition2({6, 0});
        HomeDocument::current()->addEntity(wall);
        ViewGlobals::setCameraPosition(Ogre::Vector3(3, -5, 1.3f));
        ViewGlobals::setCameraDirection(Ogre::Vector3::UNIT_Y);
        // Brings the node transforms up to date, since no frame is drawn between adding the wall
        // and the first ray.
        scene->getRootSceneNode()->_update(true, false);
    }
    void TearDown() override
    {
        // The tools own engine objects: they go while the engine runs.
        boxesTool.reset();
        panelsTool.reset();
        commands.clear();
        // The entities go while the 3D scene still exists, and calls queued by either step are run
        // before the engine ends.
        HomeDocument::current()->clear();
        scene3d.reset();
        DeferredCallQueue::run();
        SceneViewFixture::TearDown();
    }

    static View3DMouseEvent at(const Ogre::Vector3& world, int button = 0)
    {
        Ogre::Camera* camera = ViewGlobals::camera;
        // Multiplying by the projection matrix also divides by depth, so x and y run from -1 to 1
        // across the view. For example, (0.5, 0.5) becomes pixel (600, 150), as y points up here
        // but down in the window.
        const Ogre::Vector3 p = camera->getProjectionMatrix() * (camera->getViewMatrix() * world);
        View3DMouseEvent event;
        event.x = static_cast<int>(std::lround((p.x + 1) * 0.5f * 800));
        event.y = static_cast<int>(std::lround((1 - p.y) * 0.5f * 600));
        event.button = button;
        return event;
    }
    template <class Item> int count()
    {
        std::vector<HomeEntityBase*> found;
        HomeDocument::current()->collectEntities(found, Item::kTypeId);
        return static_cast<int>(found.size());
    }

    // Hides the inherited view, which is a pointer, so the tools in these tests get their rays
    // from this object.
    CameraRays view;
    ICommandManager commands;
    // Declared before scene3d, which is given its address, so that it is destroyed after it.
    Signal<void(bool, bool)> viewModeChanged;
    std::unique_ptr<HomeScene3d> scene3d;
    HomeWall* wall = nullptr;
    std::unique_ptr<PowerBoxPlaceViewHandler> boxesTool = std::make_unique<PowerBoxPlaceViewHandler>();
    std::unique_ptr<PowerPanelPlaceViewHandler> panelsTool = std::make_unique<PowerPanelPlaceViewHandler>();
    PowerBoxPlaceViewHandler& boxes = *boxesTool;
    PowerPanelPlaceViewHandler& panels = *panelsTool;
};

TEST_F(WallPlaceGlTest, ABoxIsPlacedOnceAndTheToolEnds)
{
    boxes.activate();
    ASSERT_NE(boxes.preview(), nullptr);
    HomeAtWallObject* box = boxes.preview();
    View3DMouseEvent away = at({3, -0.1f, 4});
    // The move is consumed even though the preview has no place on the wall there and is hidden.
    EXPECT_TRUE(boxes.mouseMoved(&away, &view));
    EXPECT_FALSE(box->isVisible(false));
    View3DMouseEvent press = at({2, -0.1f, 1.5f}, View3DLeftButton);
    // No move to this pixel came first, so the press itself has to bring the hidden preview to the
    // new spot before placing it.
    EXPECT_TRUE(boxes.mousePressed(&press, &view));
    EXPECT_FALSE(box->isPreview());
    EXPECT_EQ(box->getAttachWall(), wall);
    // The tolerance allows for the world point having been rounded to a whole pixel.
    EXPECT_NEAR(box->getWorldPosition(0).x, 2, 0.02f);
    EXPECT_NEAR(box->getWorldPosition(0).z, 1.5f, 0.02f);
    EXPECT_EQ(boxes.preview(), nullptr);
    boxes.deactivate();
    EXPECT_EQ(count<HomePowerBox>(), 1);
    commands.undo();
    EXPECT_FALSE(box->isAlive());
}

TEST_F(WallPlaceGlTest, PanelsKeepComingWithTheChosenTypeAndTheLabelMeasuresToTheLowerEdge)
{
    panels.activate();
    ASSERT_NE(panels.preview(), nullptr);
    View3DKeyEvent space;
    space.virtualKey = 32;
    std::vector<int> types;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(panels.keyPressed(&space, &view));
        types.push_back(static_cast<HomePowerPanel*>(panels.preview())->getType());
    }
    // The type starts at 0 and goes up by one with each press of space, and the fifth press wraps
    // from 4 back to 0.
    EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4, 0}));
    panels.keyPressed(&space, &view);
    // Two more presses leave type 2, which the preview that follows the placed panel has to keep.
    panels.keyPressed(&space, &view);

    View3DMouseEvent move = at({3, -0.1f, 1.3f});
    EXPECT_TRUE(panels.mouseMoved(&move, &view));
    ASSERT_NE(panels.label(), nullptr);
    EXPECT_TRUE(panels.label()->isVisible());
    // The cursor is at height 1.3 and the label reads 1.257, so the panel's lower edge lies 0.043
    // below the cursor.
    EXPECT_NEAR(panels.labelHeight(), 1.257f, 0.02f);
    View3DMouseEvent press = at({3, -0.1f, 1.3f}, View3DLeftButton);
    HomeAtWallObject* first = panels.preview();
    EXPECT_TRUE(panels.mousePressed(&press, &view));
    ASSERT_NE(panels.preview(), nullptr);
    EXPECT_NE(panels.preview(), first);
    EXPECT_EQ(static_cast<HomePowerPanel*>(panels.preview())->getType(), 2);
    panels.deactivate();
    // The first panel was placed and stays; the second was still a preview and is gone after
    // deactivation.
    EXPECT_EQ(count<HomePowerPanel>(), 1);
    EXPECT_FALSE(panels.label()->isVisible());
}

} // namespace
