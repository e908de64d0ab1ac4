#pragma once

#include "SceneViewFixture.h"

#include "render/engine/DeferringPostEffect.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreRenderTexture.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <QDir>

// The started engine drawing through its compositor into an 800 x 600 texture that the test
// reads back; pictures are saved in the artefact folder. Base is SceneViewFixture or a
// fixture built on it.
template <class Base> class Composited : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        effect = RenderEngine::instance()->postEffect();
        ASSERT_NE(effect, nullptr);
        effect->activate();
        texture = Ogre::TextureManager::getSingleton().createManual(
            "compositedTarget", "General", Ogre::TEX_TYPE_2D, 800, 600, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        target = texture->getBuffer()->getRenderTarget();
        target->setAutoUpdated(false);
        target->addViewport(ViewGlobals::camera)->setBackgroundColour(Ogre::ColourValue(0.1f, 0.1f, 0.15f));
        QDir().mkpath(HOMEDESIGN_ARTEFACT_DIR);
    }
    void TearDown() override
    {
        if (target)
            target->removeAllViewports();
        texture.reset();
        Base::TearDown();
    }

    Ogre::Image render()
    {
        target->update();
        Ogre::Image image(Ogre::PF_BYTE_RGBA, 800, 600);
        texture->getBuffer()->blitToMemory(image.getPixelBox());
        return image;
    }
    // The picture's colour where the world point shows.
    static Ogre::ColourValue at(const Ogre::Image& image, const Ogre::Vector3& world)
    {
        const Ogre::Vector2 p = ViewGlobals::worldToScreen(world);
        return image.getColourAt(size_t(p.x), size_t(p.y), 0);
    }

    DeferringPostEffect* effect = nullptr;
    Ogre::TexturePtr texture;
    Ogre::RenderTarget* target = nullptr;
};

using CompositedSceneFixture = Composited<SceneViewFixture>;
