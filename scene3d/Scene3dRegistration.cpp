/*
 * Runs the creator registrations of the building, home object, decorate line and power classes, so
 * that one call covers them together.
 */
#include "scene3d/Scene3dRegistration.h"

#include "scene3d/Building3dObjects.h"
#include "scene3d/DecorateLine3dObject.h"
#include "scene3d/HomeObject3dObject.h"
#include "scene3d/LineBase3dObject.h"
#include "scene3d/PowerBox3dObjects.h"

void registerScene3dObjects()
{
    registerBuilding3dObjects();
    HomeObject3dObject::registerCreator();
    DecorateLine3dObject::registerCreator();
    HomePowerBox3dObject::registerCreator();
    PowerLine3dObject::registerCreator();
    PowerPanel3dObject::registerCreator();
}
