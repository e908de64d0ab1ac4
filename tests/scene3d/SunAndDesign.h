#pragma once

#include "document/home/HomeDocument.h"
#include "render/scene/ViewGlobals.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

// The engine's sun as the render window makes it: a directional light on a node of its own.
inline Ogre::Light* createSceneSun(Ogre::SceneManager* scene)
{
    ViewGlobals::sun = scene->createLight("sun");
    ViewGlobals::sun->setType(Ogre::Light::LT_DIRECTIONAL);
    scene->getRootSceneNode()->createChildSceneNode()->attachObject(ViewGlobals::sun);
    return ViewGlobals::sun;
}

// The one design of the run, made on first use and emptied down to its defaults after that.
inline HomeDocument* freshCurrentDesign()
{
    if (!HomeDocument::current()) {
        HomeDocument::createCurrent();
    } else {
        HomeDocument::current()->clear();
        HomeDocument::current()->createDefaults();
    }
    return HomeDocument::current();
}
