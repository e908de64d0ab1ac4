#pragma once

#include "render/scene/IView3D.h"
#include "render/scene/ViewGlobals.h"

#include <OgreCamera.h>

// A view whose rays come from the engine's camera over an 800 x 600 window. The keyboard
// goes to the real view set as keyboardOf, if any.
struct CameraRayView : IView3D
{
    IView3D* keyboardOf = nullptr;

    Ogre::Ray cameraRayAt(int x, int y) override
    {
        return ViewGlobals::camera->getCameraToViewportRay(x / 800.0f, y / 600.0f);
    }
    Ogre::Vector2 viewportPointAt(int x, int y) override { return {x / 800.0f, y / 600.0f}; }
    void takeKeyboard() override
    {
        if (keyboardOf)
            keyboardOf->takeKeyboard();
    }
};
