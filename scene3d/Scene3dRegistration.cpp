#include "scene3d/Scene3dRegistration.h"

#include "scene3d/Building3dObjects.h"
#include "scene3d/HomeObject3dObject.h"

void registerScene3dObjects()
{
    registerBuilding3dObjects();
    HomeObject3dObject::registerCreator();
}
