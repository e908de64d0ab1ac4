/*
 * Starts the engine in the 3D view, keeps its scene manager for the tests, and reads shader
 * constants from a material's first pass.
 */
#pragma once

#include "render_view/ViewFixture.h"

#include "render/scene/ViewGlobals.h"
#include "scene3d/materials/PassConstants.h"

#include <OgreGpuProgramParams.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>

#include <vector>

// The engine started in a shown 3D view, with the shipped resources loaded.
class SceneViewFixture : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        ASSERT_TRUE(view->startEngine());
        // Read only after the engine has started; if the start fails, the assertion returns first
        // and scene stays null.
        scene = ViewGlobals::sceneManager();
    }

    static std::vector<float> vertexFloats(const Ogre::MaterialPtr& m, const char* name, size_t n)
    {
        // A constant that can't be read gives an empty vector, so a comparison with expected
        // values fails without an exception.
        return vertexConstant(firstPass(m), name, n).value_or(std::vector<float>{});
    }
    static std::vector<float> fragmentFloats(const Ogre::MaterialPtr& m, const char* name, size_t n)
    {
        return fragmentConstant(firstPass(m), name, n).value_or(std::vector<float>{});
    }

    Ogre::SceneManager* scene = nullptr;
};
