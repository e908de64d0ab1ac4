#pragma once

#include "foundation/Files.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/ViewGlobals.h"

#include <OgreRoot.h>
#include <QByteArray>

// Starts the engine as the program does, with a hidden 64 x 64 window in place of the 3D
// view's (buffers, default materials, meshes with shadow copies). The caller holds the Qt
// application. False when no scene could be made.
inline bool startHiddenEngine()
{
    initAppDir();
    RenderEngine::instance();
    if (!ViewGlobals::sceneManager())
        return false;
    const Ogre::NameValuePairList hidden{{"hidden", "true"}};
    Ogre::Root::getSingleton().createRenderWindow("bench", 64, 64, false, &hidden);
    return true;
}

// Benchmarks draw nothing on screen: Qt runs offscreen unless told otherwise.
inline void useOffscreenQtByDefault()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
