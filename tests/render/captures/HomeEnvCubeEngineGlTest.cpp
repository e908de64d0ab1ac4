#include "render/GlEngineFixture.h"

#include "document/environment/HomeEnvCube.h"
#include "document/materials/EnvReflectMaterial.h"
#include "render/captures/HomeEnvCubeEngine.h"

#include <OgreTextureManager.h>

namespace {

using HomeEnvCubeEngineGlTest = GlEngineFixture;

// A fresh capture reaches the materials that mirror that cube, and the announcement keeps
// no reference to the captured texture (the capture side owns it and may free it).
TEST_F(HomeEnvCubeEngineGlTest, CaptureReachesMirroringMaterialsAndTextureIsLetGo)
{
    auto* cube = new HomeEnvCube;
    auto* other = new HomeEnvCube;
    auto* mirror = new EnvReflectMaterial;
    mirror->setRefCube(cube->guid());
    int updates = 0;
    mirror->cubeMapUpdated.connect([&updates](EnvReflectMaterial*) { ++updates; });

    Ogre::TexturePtr captured = Ogre::TextureManager::getSingleton().createManual(
        "cube-capture", "General", Ogre::TEX_TYPE_CUBE_MAP, 16, 16, 0, Ogre::PF_BYTE_RGBA);
    const long held = captured.use_count();

    notifyCubeMapUpdated(*other, captured);
    EXPECT_EQ(updates, 0);
    notifyCubeMapUpdated(*cube, captured);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(captured.use_count(), held);

    mirror->destroy();
    cube->destroy();
    other->destroy();
}

} // namespace
