/*
 * Loads the listed materials and checks what the code that fills them relies on: the fragment
 * program, the named texture units and constants, and whether the material is transparent. The
 * table of cases is the contract, and one loop runs the same checks over it. A last check reads
 * the default box of the reflection material.
 */
#include "scene3d_view/SceneViewFixture.h"

#include <OgreTextureUnitState.h>

namespace {

using ResourcePackGlTest = SceneViewFixture;

TEST_F(ResourcePackGlTest, EveryMaterialLoadsCompilesAndHasTheContractsUnitsAndConstants)
{
    // One material and what it must offer. An empty list means that nothing of that kind is
    // checked for it.
    struct Case {
        const char* name;
        const char* fragment;
        std::vector<const char*> units;
        std::vector<const char*> vertexConstants;
        std::vector<const char*> fragmentConstants;
        bool transparent;
    };
    const std::vector<const char*> objectVertex = {"uvScale", "materialColour", "innerUvScale"};
    const std::vector<const char*> objectFragment = {"matellic", "roughness", "normalScale"};
    // The reflection material's fragment constants: the list adds the box and its centres and
    // leaves out normalScale.
    const std::vector<const char*> box = {"aabbCenter", "cubemapCenter", "boxMin", "boxMax", "matellic", "roughness"};
    const Case cases[] = {
        {"white_wall_deferr", "deff_gbuf_spec_p", {"diffuse", "normal_map"}, objectVertex, objectFragment, false},
        {"wood_ground_deferr", "deff_gbuf_spec_p", {"diffuse", "normal_map"}, objectVertex, objectFragment, false},
        {"box_default_material", "deff_gbuf_spec_p", {"diffuse", "normal_map"}, objectVertex, objectFragment, false},
        {"objectdefault", "deff_gbuf_spec_p", {"diffuse", "normal_map"}, objectVertex, objectFragment, false},
        {"power_box", "deff_gbuf_spec_p", {"diffuse", "normal_map"}, objectVertex, objectFragment, false},
        {"power_panel", "deff_gbuf_spec_p", {"diffuse", "normal_map"}, objectVertex, objectFragment, false},
        {"wood_footer_line", "deff_gbuf_spec_p", {"diffuse", "normal_map"}, objectVertex, objectFragment, false},
        {"window_glass", "stdnormal_p", {"diffuse", "normal_map"}, objectVertex, objectFragment, true},
        {"editor_native", "editor_native_p", {}, {}, {}, false},
        {"editor_native_nolight", "editor_native_p", {}, {}, {}, true},
        {"house_sky", "sky_p", {}, {}, {}, false},
        {"common/metal_env_refl", "metal_env_refl_p", {"diffuse", "normal_map", "env_map"}, objectVertex, box, true},
        {"common/env_cube_display", "env_cube_display_p", {"env_map"}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ogre::MaterialPtr m = Ogre::MaterialManager::getSingleton().getByName(
            c.name, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        ASSERT_TRUE(m);
        // Loading compiles the material, and its supported techniques are known after that. A
        // failed ASSERT leaves the whole test, so materials later in the table then go unchecked.
        m->load();
        ASSERT_GT(m->getNumSupportedTechniques(), 0u) << m->getUnsupportedTechniquesExplanation();
        Ogre::Pass* pass = firstPass(m);
        ASSERT_TRUE(pass->hasVertexProgram());
        EXPECT_EQ(pass->getFragmentProgramName(), c.fragment);
        EXPECT_FALSE(pass->getFragmentProgram()->hasCompileError());
        EXPECT_FALSE(pass->getVertexProgram()->hasCompileError());
        for (const char* unit : c.units) {
            ASSERT_NE(textureUnit(pass, unit), nullptr) << unit;
            // The unit needs a texture from the start, even env_map, whose texture is replaced
            // once a cube has been captured.
            EXPECT_FALSE(textureUnit(pass, unit)->getTextureName().empty()) << unit;
        }
        for (const char* name : c.vertexConstants)
            EXPECT_TRUE(vertexConstant(pass, name, 1)) << name;
        for (const char* name : c.fragmentConstants)
            EXPECT_TRUE(fragmentConstant(pass, name, 1)) << name;
        EXPECT_EQ(m->isTransparent(), c.transparent);
    }
    // The default box is practically unbounded, with the same extent a reflection has when no live
    // cube bears the name it refers to.
    EXPECT_EQ(fragmentFloats(Ogre::MaterialManager::getSingleton().getByName("common/metal_env_refl"), "boxMax", 3),
              (std::vector<float>{5000, 5000, 5000}));
}

} // namespace
