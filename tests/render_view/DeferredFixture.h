/*
 * Gives rendering tests a scene they can fill with boxes and a texture whose pixels they can read
 * back. A test adds boxes with materials of their own, calls render() for a single frame, then
 * looks up the colour at the place where a world point lands on the screen. The target draws only
 * on request, so the image and the batch count belong to the frame the test asked for.
 */
#pragma once

#include "ViewFixture.h"

#include "render/TestMeshes.h"
#include "render/engine/DeferringPostEffect.h"
#include "render/materials/EntityColour.h"
#include "render/scene/ViewGlobals.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderTexture.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <QDir>

// The started engine with its compositor attached, a camera 20 above the ground looking
// down (screen up is +y, screen right +x), and an 800 x 600 texture to render into.
class DeferredFixture : public ViewFixture
{
protected:
    // A failed ASSERT here makes gtest skip the test body but still run TearDown, which therefore
    // has to cope with a set-up that stopped halfway.
    void SetUp() override
    {
        ViewFixture::SetUp();
        ASSERT_TRUE(view->startEngine());
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        // Both folders go into one group before it is initialised, since that is when Ogre parses
        // the scripts found there; the materials looked up below come from them.
        groups.addResourceLocation(HOMEDESIGN_TEST_DATA "/deferred", "FileSystem", "Deferred");
        groups.addResourceLocation(HOMEDESIGN_TEST_DATA "/smoke", "FileSystem", "Deferred");
        groups.initialiseResourceGroup("Deferred");
        scene = ViewGlobals::sceneManager();
        effect = RenderEngine::instance()->postEffect();
        ASSERT_NE(effect, nullptr);
        effect->activate();
        // Most tests read the plain gamma composite without sun shadows; the anti-aliasing
        // and shadow tests switch theirs on.
        effect->setSmaaEnabled(false);
        effect->setShadowEnabled(false);
        ViewGlobals::setCameraPosition(Ogre::Vector3(0, 0, 20));
        // Looking exactly along -z would leave the screen's up undefined and the orientation
        // unchanged. The slight lean towards +y settles it, and shifts the view by only about 0.02
        // at a distance of 20.
        ViewGlobals::setCameraDirection(Ogre::Vector3(0, 0.001f, -1));
        box = makeLitCube(scene, "deferredBox", "deferred_object", "Deferred");
        texture = Ogre::TextureManager::getSingleton().createManual(
            "deferredTarget", "Deferred", Ogre::TEX_TYPE_2D, 800, 600, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        target = texture->getBuffer()->getRenderTarget();
        // Without this, Ogre would also draw the texture whenever it updates all its targets.
        target->setAutoUpdated(false);
        target->addViewport(ViewGlobals::camera)->setBackgroundColour(Ogre::ColourValue::Black);
        QDir().mkpath(HOMEDESIGN_ARTEFACT_DIR);
    }

    void TearDown() override
    {
        // target is null when set-up failed early. The viewports refer to the camera, and the
        // texture owns the target, so they are removed before either goes.
        if (target)
            target->removeAllViewports();
        box.reset();
        texture.reset();
        ViewFixture::TearDown();
    }

    // A copy of the object material with its own colour, metalness and roughness.
    Ogre::MaterialPtr objectMaterial(const Ogre::ColourValue& colour, float metal = 0.0f, float rough = 0.8f)
    {
        // Material names must be unique, so the counter numbers the copies: deferredObject1,
        // deferredObject2 and so on.
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton()
                                         .getByName("deferred_object", "Deferred")
                                         ->clone("deferredObject" + std::to_string(++materials));
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        // The clone has its own parameters, so other materials keep theirs. The constants are
        // found by name in the shader programs, so the spelling here has to match the shaders
        // exactly.
        pass->getVertexProgramParameters()->setNamedConstant("materialColour", colour);
        pass->getFragmentProgramParameters()->setNamedConstant("matellic", metal);
        pass->getFragmentProgramParameters()->setNamedConstant("roughness", rough);
        material->load();
        return material;
    }

    // All boxes share one mesh, so the material is set on the entity and size is a scale on the
    // node. The scene manager owns both, and the returned pointer must not be deleted.
    Ogre::Entity* add(const Ogre::Vector3& position, const Ogre::Vector3& size, const Ogre::MaterialPtr& material)
    {
        Ogre::Entity* entity = scene->createEntity(box);
        entity->setMaterial(material);
        Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(position);
        node->setScale(size);
        node->attachObject(entity);
        return entity;
    }

    // For a box of edge 1, a centre at -0.5 and a thickness of 1 put the top face at z = 0.
    Ogre::Entity* floor() { return add(Ogre::Vector3(0, 0, -0.5f), Ogre::Vector3(40, 40, 1), objectMaterial(grey)); }

    // Renders one frame into the texture and returns what it holds.
    Ogre::Image render()
    {
        target->update();
        return read(texture, Ogre::PF_BYTE_RGBA);
    }

    // The image has the size of the texture, so the copy doesn't scale; pixels are converted when
    // the formats differ.
    static Ogre::Image read(const Ogre::TexturePtr& from, Ogre::PixelFormat format)
    {
        Ogre::Image image(format, from->getWidth(), from->getHeight());
        from->getBuffer()->blitToMemory(image.getPixelBox());
        return image;
    }

    static Ogre::Vector2 screen(const Ogre::Vector3& world) { return ViewGlobals::worldToScreen(world); }

    // Fractions are cut off, so (400.7, 299.2) reads pixel (400, 299). The point must lie within
    // the image, as a negative coordinate has no valid size_t value.
    static Ogre::ColourValue at(const Ogre::Image& image, const Ogre::Vector2& p)
    {
        return image.getColourAt(size_t(p.x), size_t(p.y), 0);
    }

    // Counts the batches of the target's latest update, so call render() first.
    size_t batches() const { return target->getStatistics().batchCount; }

    const Ogre::ColourValue grey{0.5f, 0.5f, 0.5f, 1.0f};
    int materials = 0;
    Ogre::SceneManager* scene = nullptr;
    DeferringPostEffect* effect = nullptr;
    Ogre::MeshPtr box;
    Ogre::TexturePtr texture;
    // Owned by texture, so it is valid only while the texture lives.
    Ogre::RenderTarget* target = nullptr;
};
