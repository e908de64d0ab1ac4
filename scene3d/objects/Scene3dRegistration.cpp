/*
 * Adds the creators by plain calls: first those of the building, then furniture, decorate lines
 * and wiring items. A new class of 3D object needs its own call here.
 */
#include "scene3d/objects/Scene3dRegistration.h"

#include "scene3d/building/Building3dObjects.h"
#include "scene3d/objects/DecorateLine3dObject.h"
#include "scene3d/objects/HomeObject3dObject.h"
#include "scene3d/objects/LineBase3dObject.h"
#include "scene3d/objects/PowerBox3dObjects.h"

void registerScene3dObjects()
{
    registerBuilding3dObjects();
    HomeObject3dObject::registerCreator();
    DecorateLine3dObject::registerCreator();
    HomePowerBox3dObject::registerCreator();
    PowerLine3dObject::registerCreator();
    PowerPanel3dObject::registerCreator();
}
