/*
 * Registers a creator, keyed by type id, that shows HomeEnv entities as Env3dObject.
 */
#include "scene3d/LightingObjectCreators.h"

#include "document/environment/HomeEnv.h"
#include "scene3d/Env3dObject.h"

void registerLightingObjects()
{
    ObjectBase3d::registerCreator(HomeEnv::kTypeId, [](HomeEntityBase* e) {
        return new Env3dObject(static_cast<HomeEnv*>(e));
    });
}
