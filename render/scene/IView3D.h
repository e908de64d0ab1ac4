#pragma once

#include <OgreRay.h>
#include <OgreVector.h>

// What the 3D handlers ask of the 3D view: render-window pixels to camera rays and to
// viewport coordinates (0 to 1 across the render window).
class IView3D {
public:
    virtual Ogre::Ray cameraRayAt(int x, int y) = 0;
    virtual Ogre::Vector2 viewportPointAt(int x, int y) = 0;

protected:
    ~IView3D() = default;
};
