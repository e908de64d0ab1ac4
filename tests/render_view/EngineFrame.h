#pragma once

#include "render/engine/RenderEngine.h"

#include <OgreImage.h>
#include <OgreRenderWindow.h>
#include <OgreTextureManager.h>
#include <QTest>
#include <gtest/gtest.h>

// Runs the application tick until the engine draws one frame into its window (at most about
// a second), then reads the window.
inline Ogre::Image nextEngineFrame()
{
    RenderEngine* engine = RenderEngine::instance();
    engine->setEnabled(true);
    int frames = 0;
    auto counter = [&frames](float) { ++frames; };
    RenderEngine::frameSignal.connect(counter);
    for (int i = 0; i < 200 && frames == 0; ++i) {
        engine->frameStep();
        QTest::qWait(5);
    }
    RenderEngine::frameSignal.disconnectAll();
    EXPECT_EQ(frames, 1);
    Ogre::RenderWindow* window = engine->renderWindow();
    Ogre::Image shown(Ogre::PF_BYTE_RGBA, window->getWidth(), window->getHeight());
    window->copyContentsToMemory(shown.getPixelBox(), shown.getPixelBox(), Ogre::RenderTarget::FB_BACK);
    return shown;
}

inline size_t textureCount()
{
    size_t count = 0;
    for (auto it = Ogre::TextureManager::getSingleton().getResourceIterator(); it.hasMoreElements(); it.moveNext())
        ++count;
    return count;
}
