/*
 * Finds live reflection cubes by guid and writes their boxes into materials. The constructor
 * enters each object in the registry as a weak reference, so destruction needs no unregistering;
 * liveEnvCubes() clears out the dead references, and lookups by guid go through it.
 */
#include "scene3d/EnvCube3dObject.h"

#include "document/environment/HomeEnvCube.h"
#include "foundation/WeakRef.h"
#include "render/ProbeMask.h"
#include "scene3d/PassConstants.h"

namespace {

std::vector<WeakRef<EnvCube3dObject>>& registry()
{
    static std::vector<WeakRef<EnvCube3dObject>> cubes;
    return cubes;
}

EnvCube3dObject* liveCube(const QString& guid)
{
    for (EnvCube3dObject* cube : EnvCube3dObject::liveEnvCubes()) {
        if (cube->cube()->guid() == guid)
            return cube;
    }
    return nullptr;
}

void writeVector(Ogre::Pass* pass, const char* name, const Ogre::Vector3& v)
{
    setFragmentConstant(pass, name, v.ptr(), 3);
}

} // namespace

EnvCube3dObject::EnvCube3dObject(HomeEnvCube* cube) : ObjectBase3d(cube, nullptr)
{
    setProbeMask(sceneNode(), ProbeMask);
    registry().emplace_back(this);
}

HomeEnvCube* EnvCube3dObject::cube() const
{
    return static_cast<HomeEnvCube*>(entity());
}

std::vector<EnvCube3dObject*> EnvCube3dObject::liveEnvCubes()
{
    auto& cubes = registry();
    cubes.erase(std::remove_if(cubes.begin(), cubes.end(), [](const WeakRef<EnvCube3dObject>& r) { return !r; }),
                cubes.end());
    std::vector<EnvCube3dObject*> live;
    // An object whose entity is not alive is left out but stays registered, so it is found again
    // should its entity be alive later.
    for (const auto& r : cubes) {
        if (r->entity()->isAlive())
            live.push_back(r.get());
    }
    return live;
}

Ogre::TexturePtr EnvCube3dObject::cubeTextureOf(const QString& guid)
{
    EnvCube3dObject* cube = liveCube(guid);
    return cube ? cube->cubeTexture() : Ogre::TexturePtr();
}

void EnvCube3dObject::applyBoxToMaterial(const QString& guid, const Ogre::MaterialPtr& material)
{
    Ogre::Pass* pass = firstPass(material);
    if (!pass)
        return;
    Ogre::Vector3 centre = Ogre::Vector3::ZERO;
    Ogre::Vector3 capture = Ogre::Vector3::ZERO;
    Ogre::Vector3 half(5000.0f);
    if (EnvCube3dObject* found = liveCube(guid)) {
        HomeEnvCube* cube = found->cube();
        centre = cube->position3d();
        // The offset moves only the capture point; the box stays around the cube's own position.
        capture = centre + cube->viewOffset();
        half = cube->scale3d() * 0.5f;
    }
    writeVector(pass, "aabbCenter", centre);
    writeVector(pass, "cubemapCenter", capture);
    // Centre (0, 0, 1) with half (2, 3, 1) gives the corners (-2, -3, 0) and (2, 3, 2). Without a
    // cube the box runs from -5000 to 5000 on each axis.
    writeVector(pass, "boxMin", centre - half);
    writeVector(pass, "boxMax", centre + half);
}
