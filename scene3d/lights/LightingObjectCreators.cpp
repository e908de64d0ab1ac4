/*
 * Ties four document entity types to the 3D object classes that show them, by giving the creator
 * registry one function for each type id.
 */
#include "scene3d/lights/LightingObjectCreators.h"

#include "document/contents/HomeLampLight.h"
#include "document/contents/HomePointLight.h"
#include "document/environment/HomeEnv.h"
#include "document/environment/HomeEnvCube.h"
#include "scene3d/lights/Env3dObject.h"
#include "scene3d/lights/EnvCube3dObject.h"
#include "scene3d/lights/LampLight3dObject.h"
#include "scene3d/lights/PointLight3dObject.h"

void registerLightingObjects()
{
    // The cast is not checked at run time, so the type id and the class cast to must belong
    // together. Each call makes a new object around the entity and keeps no hold on it.
    ObjectBase3d::registerCreator(HomeEnv::kTypeId, [](HomeEntityBase* e) {
        return new Env3dObject(static_cast<HomeEnv*>(e));
    });
    ObjectBase3d::registerCreator(HomeLampLight::kTypeId, [](HomeEntityBase* e) {
        return new LampLight3dObject(static_cast<HomeLampLight*>(e));
    });
    ObjectBase3d::registerCreator(HomePointLight::kTypeId, [](HomeEntityBase* e) {
        return new PointLight3dObject(static_cast<HomePointLight*>(e));
    });
    ObjectBase3d::registerCreator(HomeEnvCube::kTypeId, [](HomeEntityBase* e) {
        return new EnvCube3dObject(static_cast<HomeEnvCube*>(e));
    });
}
