#pragma once

#include "scene3d/ObjectBase3d.h"

#include <OgreTexture.h>
#include <QString>

class HomeEnvCube;

// The 3D object of a reflection cube. Every cube object enters a process-wide registry in
// which reflective materials find the cube map and box of the cube they name by its guid.
class EnvCube3dObject : public ObjectBase3d
{
public:
    static constexpr unsigned ProbeMask = 0x2000;

    explicit EnvCube3dObject(HomeEnvCube* cube);

    HomeEnvCube* cube() const;
    // Null until the cube has been captured.
    Ogre::TexturePtr cubeTexture() const { return m_cubeTexture; }
    void setCubeTexture(const Ogre::TexturePtr& texture) { m_cubeTexture = texture; }

    void applyEntity(HomeEntityBase*) override {}

    // The registered cubes whose entity is alive, in creation order.
    static std::vector<EnvCube3dObject*> liveEnvCubes();
    // The cube map of the first live cube with the guid; null when none or not captured.
    static Ogre::TexturePtr cubeTextureOf(const QString& guid);
    // Writes the box-projection constants of the first live cube with the guid into pass 0;
    // without one, an unbounded box centred on the origin.
    static void applyBoxToMaterial(const QString& guid, const Ogre::MaterialPtr& material);

private:
    Ogre::TexturePtr m_cubeTexture;
};
