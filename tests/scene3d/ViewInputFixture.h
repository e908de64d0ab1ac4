/*
 * Sets up, for each test, the shared state that view code reads: a camera, its node and a prober
 * in ViewGlobals, plus the view and undo services in ServiceRegistry. SetUp fills these once the
 * base fixture has made the scene, and TearDown empties them around the base teardown. The globals
 * outlive a test, so what is put into them here has to be taken out again before the next one
 * starts.
 */
#pragma once

#include "render/HeadlessEngineFixture.h"

#include "foundation/CommandManager.h"
#include "foundation/ServiceRegistry.h"
#include "render/CameraRayView.h"
#include "render/engine/IView3DService.h"
#include "render/scene/IView3D.h"
#include "render/scene/SceneProber.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

// The headless engine with a camera and the probe, the 3D view service with a view, and the
// real undo list, all registered as the program registers them.
class ViewInputFixture : public HeadlessEngineFixture
{
protected:
    void SetUp() override
    {
        // The base must go first: the lines below use the scene it makes.
        HeadlessEngineFixture::SetUp();
        ViewGlobals::camera = scene->createCamera("MainCamera");
        ViewGlobals::cameraNode = scene->createSceneNode("mainCameraNode");
        ViewGlobals::cameraNode->attachObject(ViewGlobals::camera);
        ViewGlobals::camera->setAspectRatio(800.0f / 600.0f);
        ViewGlobals::camera->setNearClipDistance(0.15f);
        ViewGlobals::prober = new Ogre::SceneProber(scene);
        ViewGlobals::clearPivot();
        service.setView(&view);
        ServiceRegistry::instance()->registerService(&service, IView3DService::Identifier);
        ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
    }
    void TearDown() override
    {
        // The registry holds the addresses of members of this fixture, so it is emptied before
        // they die.
        ServiceRegistry::instance()->reset();
        delete ViewGlobals::prober;
        ViewGlobals::prober = nullptr;
        // Slots connected during a test would otherwise still be called in the next one.
        ViewGlobals::cameraChanged.disconnectAll();
        ViewGlobals::cameraMoved.disconnectAll();
        HeadlessEngineFixture::TearDown();
        // The scene manager owns the camera and node, so they are only forgotten here, not
        // deleted.
        ViewGlobals::camera = nullptr;
        ViewGlobals::cameraNode = nullptr;
    }

    View3DMouseEvent mouse(int x, int y, int button = 0, int modifiers = 0)
    {
        View3DMouseEvent event;
        event.x = x;
        event.y = y;
        event.button = button;
        event.modifiers = modifiers;
        return event;
    }

    CameraRayView view;
    IView3DService service;
    ICommandManager commands;
};
