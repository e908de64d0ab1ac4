/*
 * Sets up one process-wide Ogre root on the first call; later calls return at once, so the first
 * imageCodecs value decides the setup.
 */
#include "fuzz/FuzzEngine.h"

#include "render/materials/ImageCodecGuard.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRoot.h>

void startFuzzEngine(bool imageCodecs)
{
    if (Ogre::Root::getSingletonPtr())
        return;
    // Made before the root, which otherwise creates a log manager of its own.
    auto* log = new Ogre::LogManager;
    log->createLog("fuzz-engine.log", true, false, true);
    auto* root = new Ogre::Root("", "", "");
    if (imageCodecs) {
        root->loadPlugin(HOMEDESIGN_OGRE_PLUGIN_DIR "/Codec_STBI");
        new ImageCodecGuard;
        return;
    }
    new Ogre::DefaultHardwareBufferManager;
    Ogre::MaterialManager::getSingleton().initialise();
    root->createSceneManager();
}
