#include "scene3d/Scene3dRegistration.h"

#include "scene3d/HomeObject3dObject.h"

void registerScene3dObjects()
{
    HomeObject3dObject::registerCreator();
}
