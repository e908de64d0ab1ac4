#pragma once

#include "SceneViewFixture.h"

#include "document/SavedDesign.h"
#include "document/WallTestSupport.h"
#include "document/home/HomeDocument.h"
#include "foundation/CommandManager.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/ServiceRegistry.h"
#include "render/CameraRayView.h"
#include "render/scene/IView3D.h"
#include "render/scene/View3DEvents.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/objects/Scene3dRegistration.h"
#include "scene3d/scene/HomeScene3d.h"

#include <OgreCamera.h>

#include <cmath>
#include <memory>
#include <vector>

// One 6 m wall along x with its face 0 at y = -0.1, shown by the 3D scene, edited through the
// real command manager: what the tools that place things on walls work on.
class WallToolFixture : public SceneViewFixture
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
        RenderEngine::instance()->initialised.emit();
        wall = new HomeWall;
        wall->setDirection(HomeWall::AlongX);
        wall->setPosition1({0, 0}, true);
        wall->setPosition2({6, 0});
        HomeDocument::current()->addEntity(wall);
    }
    // Subclasses drop their tools first: tools own engine objects and go while the engine runs.
    void TearDown() override
    {
        commands.clear();
        HomeDocument::current()->clear();
        scene3d.reset();
        DeferredCallQueue::run();
        SceneViewFixture::TearDown();
    }

    // The camera 5 m in front of face 0 at the given height, looking at it.
    void lookAtTheFace(float height)
    {
        ViewGlobals::setCameraPosition(Ogre::Vector3(3, -5, height));
        ViewGlobals::setCameraDirection(Ogre::Vector3::UNIT_Y);
        scene->getRootSceneNode()->_update(true, false);
    }

    static View3DMouseEvent at(const Ogre::Vector3& world, int button = 0, int modifiers = 0)
    {
        Ogre::Camera* camera = ViewGlobals::camera;
        const Ogre::Vector3 p = camera->getProjectionMatrix() * (camera->getViewMatrix() * world);
        View3DMouseEvent event;
        event.x = static_cast<int>(std::lround((p.x + 1) * 0.5f * 800));
        event.y = static_cast<int>(std::lround((1 - p.y) * 0.5f * 600));
        event.button = button;
        event.modifiers = modifiers;
        return event;
    }
    template <class Item> static int count()
    {
        std::vector<HomeEntityBase*> found;
        HomeDocument::current()->collectEntities(found, Item::kTypeId);
        return static_cast<int>(found.size());
    }

    QByteArray saved(const QString& name) { return savedDesign(files, name); }
    // After one recorded step: undo must give back exactly the design saved before it, redo
    // exactly the one after it. Returns the latter.
    QByteArray expectUndoAndRedoRestore(const QByteArray& before)
    {
        const QByteArray after = saved("after.homx");
        EXPECT_NE(after, before);
        commands.undo();
        EXPECT_EQ(saved("undone.homx"), before);
        commands.redo();
        EXPECT_EQ(saved("redone.homx"), after);
        return after;
    }

    QTemporaryDir files;
    CameraRayView view;
    ICommandManager commands;
    Signal<void(bool, bool)> viewModeChanged;
    std::unique_ptr<HomeScene3d> scene3d;
    HomeWall* wall = nullptr;
};
