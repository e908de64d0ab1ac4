#pragma once

#include "render/scene/SceneProber.h"
#include "render/scene/ViewGlobals.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

// The program's main camera over an 800 x 600 view, and the scene prober, made in the started
// engine's scene as the 3D view makes them; taken down with their signals at the end of scope.
struct MainCamera
{
    MainCamera()
    {
        Ogre::SceneManager* scene = ViewGlobals::sceneManager();
        ViewGlobals::camera = scene->createCamera("MainCamera");
        ViewGlobals::cameraNode = scene->createSceneNode("mainCameraNode");
        ViewGlobals::cameraNode->attachObject(ViewGlobals::camera);
        ViewGlobals::camera->setAspectRatio(800.0f / 600.0f);
        ViewGlobals::camera->setNearClipDistance(0.15f);
        ViewGlobals::prober = new Ogre::SceneProber(scene);
    }
    ~MainCamera()
    {
        delete ViewGlobals::prober;
        ViewGlobals::prober = nullptr;
        ViewGlobals::sceneManager()->destroyCamera(ViewGlobals::camera);
        ViewGlobals::sceneManager()->destroySceneNode(ViewGlobals::cameraNode);
        ViewGlobals::camera = nullptr;
        ViewGlobals::cameraNode = nullptr;
        ViewGlobals::cameraMoved.disconnectAll();
        ViewGlobals::cameraChanged.disconnectAll();
    }
    MainCamera(const MainCamera&) = delete;
    MainCamera& operator=(const MainCamera&) = delete;
};
