#include "render/engine/RenderEngine.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/TickSlices.h"
#include "render/engine/CubeMapCapture.h"
#include "render/engine/DeferringPostEffect.h"
#include "render/engine/EngineCapabilities.h"
#include "render/engine/IView3DService.h"
#include "render/engine/ObjectThumbRenderer.h"
#include "render/engine/PointShadowPool.h"
#include "render/engine/RenderSettingApply.h"
#include "render/lights/PointLightShared.h"
#include "render/materials/DocEmbedMirror.h"
#include "render/materials/ImageCodecGuard.h"
#include "render/materials/MemoryArchive.h"
#include "render/materials/TextureDecodes.h"
#include "render/materials/TextureThumbnails.h"
#include "render/scene/OctreePlacement.h"
#include "render/scene/SceneProber.h"
#include "render/scene/SolidDrawBudget.h"
#include "render/scene/ViewGlobals.h"

#include <utility>

#include <OgreArchiveManager.h>
#include <OgreCamera.h>
#include <OgreConfigFile.h>
#include <OgreRenderWindow.h>
#include <OgrePlugin.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneManagerEnumerator.h>
#include <OgreTimer.h>
#include <Overlay/OgreOverlaySystem.h>

#include <algorithm>
#include <ctime>

Signal<void(float)> RenderEngine::frameSignal;

namespace {
RenderEngine* s_instance = nullptr;

// The processor time of the calling thread, the GUI thread's for the pacer.
uint64_t guiThreadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}
} // namespace

RenderEngine* RenderEngine::instance()
{
    if (!s_instance)
        s_instance = new RenderEngine;
    return s_instance;
}

RenderEngine* RenderEngine::existing()
{
    return s_instance;
}

void RenderEngine::resetInstance()
{
    if (!s_instance)
        return;
    s_instance->shutdown();
    delete s_instance;
    s_instance = nullptr;
}

namespace {

// Starts the plug-ins the list names, one at a time, leaving out one that fails to start. The
// GL render system throws from its constructor when it cannot open the X display (none is
// set, or a shared test server is resetting): thrown out of the root's own start, that unwound
// the root, which unloaded the plug-in's library, and the exception was then read from
// unmapped code. Caught here, the library is still loaded; the engine goes on without that
// plug-in and the 3D view's start fails with its message.
void startPlugins(Ogre::Root& root, const std::string& listFile)
{
    Ogre::ConfigFile list;
    try {
        list.load(listFile);
    } catch (const std::exception& e) {
        writeLog("engine: no plug-in list: %s", e.what());
        return;
    }
    std::string folder = list.getSetting("PluginFolder");
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    for (const std::string& plugin : list.getMultiSetting("Plugin")) {
        try {
            root.loadPlugin(folder + plugin);
        } catch (const std::exception& e) {
            writeLog("engine: the plug-in %s did not start: %s", plugin.c_str(), e.what());
        }
    }
}

} // namespace

RenderEngine::RenderEngine()
    : m_capabilityCheck(missingEngineCapability)
    , m_pacer({[this] { return m_root->getTimer()->getMicroseconds(); }, [this](float step) { renderFrame(step); },
               guiThreadMicroseconds})
{
    ViewGlobals::requestFrame = &RenderEngine::requestFrame;
    const std::string plugins = appFilePathLocal8("/engine/ogreplugins.cfg");
    const std::string config = appFilePathLocal8("/engine/ogre.cfg");
    const std::string log = appFilePathLocal8("/engine/ogre.log");
    try {
        m_root = new Ogre::Root("", config, log);
        startPlugins(*m_root, plugins);
        // The root has loaded the codec plug-ins: no picture reaches them unchecked.
        m_codecGuard = std::make_unique<ImageCodecGuard>();
        m_memoryArchives = std::make_unique<Ogre::MemoryArchiveFactory>();
        Ogre::ArchiveManager::getSingleton().addArchiveFactory(m_memoryArchives.get());
        m_docEmbed = std::make_unique<DocEmbedMirror>();
        m_textureDecodes = std::make_unique<TextureDecodes>();
        m_textureThumbnails = std::make_unique<TextureThumbnails>();
        // Loaded meshes keep their true bounds: furniture takes its size and its footing from
        // them, and the engine's default padding would make every model 2 % too large and
        // stand it above the floor.
        Ogre::MeshManager::getSingleton().setBoundsPaddingFactor(0.0f);
        // The octree scene manager can be made only on an initialised root, which needs the
        // render system; the window comes later, with the 3D view.
        if (chooseRenderSystem())
            m_root->initialise(false, "OGRE Render Window", "");
        Ogre::SceneManager* scene = m_root->createSceneManager(sceneManagerType(), "");
        placeOctreeOffTheAxes(scene);
        ViewGlobals::setSceneManager(scene);
        m_solidBudget = std::make_unique<SolidDrawBudget>(scene);
    } catch (const std::exception& e) {
        writeLog("engine start failed: %s", e.what());
        m_solidBudget.reset();
        m_textureThumbnails.reset();
        m_textureDecodes.reset();
        m_docEmbed.reset();
        m_codecGuard.reset();
        delete m_root;
        m_root = nullptr;
        ViewGlobals::setSceneManager(nullptr);
    }
    connectRenderSetting(*this);
}

namespace {

bool hasSceneManagerType(Ogre::Root* root, const char* type)
{
    for (const Ogre::SceneManagerMetaData* metaData : root->getSceneManagerMetaData()) {
        if (metaData->typeName == type)
            return true;
    }
    return false;
}

} // namespace

const char* RenderEngine::sceneManagerType() const
{
    const char* const octree = "OctreeSceneManager";
    // The engine starts its plug-ins only with the first window, but the scene manager must
    // exist from the start: the octree plug-in is started now (starting it again with the
    // window only registers its factory twice).
    if (!hasSceneManagerType(m_root, octree) && m_root->isInitialised()) {
        for (Ogre::Plugin* plugin : m_root->getInstalledPlugins()) {
            if (plugin->getName() == "Octree Scene Manager")
                plugin->initialise();
        }
    }
    if (hasSceneManagerType(m_root, octree))
        return octree;
    // Without a render system there is no octree; the plain scene manager holds the same
    // scene, only its queries visit every object.
    writeLog("engine: no octree scene manager, using the default one");
    return Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME.c_str();
}

RenderEngine::~RenderEngine() = default;

void RenderEngine::requestFrame()
{
    if (s_instance)
        s_instance->m_frameWanted = true;
}

void RenderEngine::setEnabled(bool enabled)
{
    if (enabled && !m_enabled)
        m_frameWanted = true;
    m_enabled = enabled;
}

void RenderEngine::frameStep()
{
    if (!m_root)
        return;
    const bool drewOffscreen = std::exchange(m_offscreenWorkThisTick, false);
    m_pacer.tick(drawsFrames(), m_frameWanted && !drewOffscreen, TickSlices::isWorking());
}

bool RenderEngine::frameDue() const
{
    return m_root && drawsFrames() && m_frameWanted && m_pacer.wouldRender(TickSlices::isWorking());
}

bool RenderEngine::drawsFrames() const
{
    return m_enabled && m_initialised && m_renderWindow;
}

void RenderEngine::renderFrame(float step)
{
    // Cleared first: whatever the frame's slots move asks for the frame after.
    m_frameWanted = false;
    frameSignal.emit(step);
    // Off-screen captures attach compositors of their own while they render.
    if (m_postEffect)
        m_postEffect->activate();
    m_root->renderOneFrame();
}

void RenderEngine::resize(int width, int height)
{
    if (!m_initialised || !m_renderWindow)
        return;
    width = std::max(width, 1);
    height = std::max(height, 1);
    m_renderWindow->resize(width, height);
    m_renderWindow->windowMovedOrResized();
    m_windowSize = {width, height};
    m_postEffect->resize(ViewGlobals::camera, width, height);
    ViewGlobals::camera->setAspectRatio(Ogre::Real(width) / Ogre::Real(height));
    m_frameWanted = true;
}

void RenderEngine::destroyRenderWindow()
{
    if (!m_renderWindow)
        return;
    m_root->destroyRenderTarget(m_renderWindow);
    m_renderWindow = nullptr;
    ViewGlobals::viewport = nullptr;
}

void RenderEngine::releaseOverlays()
{
    if (!ViewGlobals::overlaySystem)
        return;
    ViewGlobals::sceneManager()->removeRenderQueueListener(ViewGlobals::overlaySystem);
    delete ViewGlobals::overlaySystem;
    ViewGlobals::overlaySystem = nullptr;
    ViewGlobals::widgetsOverlay = nullptr;
}

void RenderEngine::shutdown()
{
    if (m_cameraHandler) {
        // The service must not keep offering events to a handler that is gone.
        if (IView3DService* service = IView3DService::instance())
            service->removeHandler(m_cameraHandler.get(), 0);
        m_cameraHandler.reset();
    }
    delete ViewGlobals::prober;
    ViewGlobals::prober = nullptr;
    // A start that failed part way may have made the overlays already.
    releaseOverlays();
    if (!m_root)
        return;
    m_textureThumbnails.reset();
    m_textureDecodes.reset();
    delete m_postEffect;
    m_postEffect = nullptr;
    // The off-screen renderers hold textures, cameras and compositors of the scene.
    CubeMapCapture::destroy();
    ObjectThumbRenderer::destroy();
    destroyRenderWindow();
    m_docEmbed.reset();
    screenQuadMesh.reset();
    smaaQuadMesh.reset();
    releaseLightRecords();
    m_codecGuard.reset();
    m_solidBudget.reset();
    delete m_root;
    m_root = nullptr;
    ViewGlobals::setSceneManager(nullptr);
    ViewGlobals::camera = nullptr;
    ViewGlobals::cameraNode = nullptr;
    ViewGlobals::sun = nullptr;
    ViewGlobals::renderSystem = nullptr;
}
