#pragma once

#include <OgreRay.h>
#include <OgreVector.h>

// What the 3D handlers ask of the 3D view: render-window pixels to camera rays and to
// viewport coordinates (0 to 1 across the render window), and the keyboard.
class IView3D {
public:
    virtual Ogre::Ray cameraRayAt(int x, int y) = 0;
    virtual Ogre::Vector2 viewportPointAt(int x, int y) = 0;
    // Keys reach the tools only through the view, and a tool armed from a button would
    // otherwise hear no Escape until the view is clicked. A hidden view leaves the keyboard
    // where it is.
    virtual void takeKeyboard() = 0;

protected:
    ~IView3D() = default;
};
