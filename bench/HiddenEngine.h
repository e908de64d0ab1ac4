#pragma once

#include "document/home/DocumentRegistration.h"
#include "foundation/Files.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/ViewGlobals.h"

#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <QApplication>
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

// A benchmark's process started as the program starts: the Qt application (offscreen unless
// told otherwise), the document's classes, and the engine with its resources, which ends with
// the object. Check started() before measuring.
class HiddenEngineProcess
{
public:
    HiddenEngineProcess(int& argc, char** argv) : m_app((useOffscreenQtByDefault(), argc), argv)
    {
        registerDocumentClasses();
        m_started = startHiddenEngine();
        if (m_started)
            RenderEngine::instance()->loadResources();
    }
    ~HiddenEngineProcess()
    {
        if (!m_started)
            return;
        Ogre::MeshManager::getSingleton().removeAll();
        RenderEngine::resetInstance();
    }
    HiddenEngineProcess(const HiddenEngineProcess&) = delete;
    HiddenEngineProcess& operator=(const HiddenEngineProcess&) = delete;

    bool started() const { return m_started; }

private:
    QApplication m_app;
    bool m_started = false;
};
