/*
 * Opens the engine's render window inside a native window and prepares all that the first frame
 * needs. initRenderWindow guards the start and clears up after a failed one, while
 * startRenderWindow does the steps in order: window, capability check, overlays, resources,
 * material check, scene. The render system must be chosen and the root initialised before that.
 * The initialised signal goes out last, once the scene, the compositor and the globals of
 * ViewGlobals are in place.
 */
#include "render/engine/RenderEngine.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "render/engine/DeferringPostEffect.h"
#include "render/engine/IView3DService.h"
#include "render/materials/DocEmbedMirror.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/SceneProber.h"
#include "render/scene/ViewGlobals.h"

#include <OgreCamera.h>
#include <OgreConfigFile.h>
#include <OgreGpuProgram.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderQueueSortingGrouping.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <OgreViewport.h>
#include <Overlay/OgreFontManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <algorithm>

namespace {

const char* const GL3PlusName = "OpenGL 3+ Rendering Subsystem";

// An option the render system does not know gives an empty text, so a missing "VSync" compares
// unequal to "Yes" and ends up as "false".
std::string configOption(Ogre::RenderSystem* system, const char* name)
{
    const Ogre::ConfigOptionMap& options = system->getConfigOptions();
    const auto option = options.find(name);
    return option == options.end() ? std::string() : option->second.currentValue;
}

// Why the program could not be used, or empty.
std::string programFault(const Ogre::GpuProgramPtr& program)
{
    // Loading is what compiles the program, so the two questions below mean something only after
    // it.
    program->load();
    if (program->hasCompileError())
        return "does not compile";
    if (!program->isSupported())
        return "is not supported";
    return {};
}

// The first material pass whose programs are missing or do not compile, as a log text; empty
// when every material of the program's own groups can be drawn. Without programs a pass draws
// nothing on this render system.
std::string firstBrokenMaterial()
{
    const auto& groups = Ogre::ResourceGroupManager::getSingleton();
    auto materials = Ogre::MaterialManager::getSingleton().getResourceIterator();
    while (materials.hasMoreElements()) {
        const Ogre::ResourcePtr entry = materials.getNext();
        const Ogre::Resource& resource = *entry;
        // Materials of the engine's internal group, or of a group that is not registered, are
        // passed over: a fault in one of them does not stop the start.
        if (resource.getGroup() == Ogre::RGN_INTERNAL || !groups.resourceGroupExists(resource.getGroup()))
            continue;
        const auto& material = static_cast<const Ogre::Material&>(resource);
        for (const Ogre::Technique* technique : material.getTechniques()) {
            for (const Ogre::Pass* pass : technique->getPasses()) {
                if (!pass->hasVertexProgram() || !pass->hasFragmentProgram())
                    return "material " + material.getName() + " lacks a program";
                for (const Ogre::GpuProgramPtr& program : {pass->getVertexProgram(), pass->getFragmentProgram()}) {
                    const std::string fault = programFault(program);
                    if (!fault.empty())
                        return "program " + program->getName() + " of material " + material.getName() + " " + fault;
                }
            }
        }
    }
    return {};
}

// The engine makes each font's material itself, without programs, which this render system
// cannot draw: give them the widget text programs.
void giveFontsPrograms()
{
    auto fonts = Ogre::FontManager::getSingleton().getResourceIterator();
    while (fonts.hasMoreElements()) {
        const Ogre::ResourcePtr font = fonts.getNext();
        // A font makes its material while loading, so there is none to change before this call.
        font->load();
        const Ogre::MaterialPtr& material = static_cast<Ogre::Font&>(*font).getMaterial();
        for (Ogre::Technique* technique : material->getTechniques()) {
            for (Ogre::Pass* pass : technique->getPasses()) {
                pass->setVertexProgram("overlay_v");
                pass->setFragmentProgram("overlay_text_p");
            }
        }
    }
}

} // namespace

bool RenderEngine::initRenderWindow(unsigned long windowHandle, int width, int height)
{
    // Leaves before the clean-up below, so that a second call cannot tear down a window that is
    // already open.
    if (!m_root || m_renderWindow || m_initialised)
        return false;
    if (windowHandle == 0) {
        // The engine would open a stray window of its own instead.
        writeLog("render window start failed: no native window to render into");
        return false;
    }
    try {
        if (startRenderWindow(windowHandle, width, height))
            return true;
    } catch (const std::exception& e) {
        writeLog("render window start failed: %s", e.what());
    }
    // A refused start and a thrown one both arrive here, whatever step they stopped at.
    releaseOverlays();
    destroyRenderWindow();
    return false;
}

bool RenderEngine::chooseRenderSystem()
{
    // A saved configuration counts only if it also yielded a render system; otherwise the fallback
    // below chooses one.
    if (m_root->restoreConfig() && m_root->getRenderSystem())
        return true;
    // No readable "ogre.cfg": the render system the program is written for, by name.
    Ogre::RenderSystem* system = m_root->getRenderSystemByName(GL3PlusName);
    if (!system) {
        writeLog("render window start failed: the render system \"%s\" is not loaded", GL3PlusName);
        return false;
    }
    m_root->setRenderSystem(system);
    return true;
}

bool RenderEngine::startRenderWindow(unsigned long windowHandle, int width, int height)
{
    if (!m_root->isInitialised()) {
        writeLog("render window start failed: the engine has no render system");
        return false;
    }
    Ogre::RenderSystem* system = m_root->getRenderSystem();
    ViewGlobals::renderSystem = system;

    // A view without a size yet is taken as one pixel: 800 x 0 becomes 800 x 1. setUpScene divides
    // by the height for the camera's aspect ratio.
    width = std::max(width, 1);
    height = std::max(height, 1);
    m_windowSize = {width, height};
    // The window takes its options as texts of its own kind, so the configuration's "Yes" is
    // turned into "true" and anything else into "false".
    const Ogre::NameValuePairList parameters{
        {"FSAA", configOption(system, "FSAA")},
        {"vsync", configOption(system, "VSync") == "Yes" ? "true" : "false"},
        {"gamma", configOption(system, "sRGB Gamma Conversion") == "Yes" ? "true" : "false"},
        // Rendering into the view's own native window leaves its X events with Qt.
        {"externalWindowHandle", std::to_string(windowHandle)},
    };
    m_renderWindow = m_root->createRenderWindow("tarwin", width, height, false, &parameters);

    // The check comes after the window because a GL render system learns what the device can do
    // only once the first window has given it a context.
    const std::string missing = m_capabilityCheck(*system->getCapabilities());
    if (!missing.empty()) {
        writeLog("render window start failed: the graphics device lacks %s", missing.c_str());
        return false;
    }
    m_renderWindow->setDepthBufferPool(1);

    // This creates the overlay and font managers. It has to precede loadResources, whose parsing
    // of font and overlay scripts needs them, as well as the OverlayManager call below.
    ViewGlobals::overlaySystem = new Ogre::OverlaySystem;
    ViewGlobals::widgetsOverlay = Ogre::OverlayManager::getSingleton().create("WidgetsLayer");
    ViewGlobals::widgetsOverlay->show();

    loadResources();
    // Has to stand between its neighbours: the fonts are known only after the resources are
    // loaded, and firstBrokenMaterial would report their materials as lacking a program if they
    // had not been given any.
    giveFontsPrograms();
    const std::string broken = firstBrokenMaterial();
    if (!broken.empty()) {
        writeLog("render window start failed: %s", broken.c_str());
        return false;
    }
    system->_initRenderTargets();
    // Forgets the frame times gathered so far, so the time spent loading does not count as part of
    // the first frame.
    m_root->clearEventTimes();

    setUpScene(width, height);
    // The creator may be empty, and then there is no camera handler. The service gets a bare
    // pointer while m_cameraHandler keeps the object, so the handler must stay alive for as long
    // as the service uses it.
    if (const IView3DService::CameraHandlerCreator& create = IView3DService::cameraHandlerCreator()) {
        m_cameraHandler = create();
        if (IView3DService* service = IView3DService::instance())
            service->setHandler(m_cameraHandler.get(), 0);
    }
    // Set before the signal: applyRenderSetting, which is connected to it, does nothing while
    // isInitialised() is false, and the settings would not reach the compositor.
    m_initialised = true;
    writeLog("render window opened in native window %lu, %d x %d", windowHandle, width, height);
    initialised.emit();
    return true;
}

// Needs the render window and the overlay system to exist already, and fills in the camera,
// viewport, sun and prober that ViewGlobals offers to the rest of the program.
void RenderEngine::setUpScene(int width, int height)
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    scene->setAmbientLight(Ogre::ColourValue(0.4f, 0.4f, 0.4f, 1.0f));
    scene->setShadowTechnique(Ogre::SHADOWTYPE_NONE);
    scene->setShowDebugShadows(false);
    // The engine's own shadows are off: no queue group need ask every object the frame finds
    // whether it receives them, each through its every part's material (a tenth of a frame of
    // 50,000 lamps).
    for (Ogre::uint8 group : {40, 50, 60, 70, 80})
        scene->getRenderQueue()->getQueueGroup(group)->setShadowsEnabled(false);
    // As a queue listener the overlay system adds its overlays to the frame's render queue;
    // without this the widgets overlay would not be drawn.
    scene->addRenderQueueListener(ViewGlobals::overlaySystem);

    Ogre::Camera* camera = scene->createCamera("MainCamera");
    // A free node: the camera is placed only through ViewGlobals, which updates it itself.
    Ogre::SceneNode* cameraNode = scene->createSceneNode("mainCameraNode");
    setProbeMask(cameraNode, 0);
    camera->setAspectRatio(Ogre::Real(width) / Ogre::Real(height));
    // The ratio was set by hand just above, so the engine is told not to change it by itself when
    // the viewport's size does.
    camera->setAutoAspectRatio(false);
    camera->setNearClipDistance(0.15f);
    camera->setFarClipDistance(2000.0f);
    // A quarter of pi is 45 degrees, measured from bottom to top. The width follows from the
    // aspect ratio: a 1600 x 900 window sees about 73 degrees across.
    camera->setFOVy(Ogre::Radian(Ogre::Math::PI * 0.25f));
    cameraNode->attachObject(camera);

    Ogre::Viewport* viewport = m_renderWindow->addViewport(camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    viewport->setClearEveryFrame(true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH | Ogre::FBT_STENCIL);
    ViewGlobals::camera = camera;
    ViewGlobals::cameraNode = cameraNode;
    ViewGlobals::viewport = viewport;
    m_postEffect = new DeferringPostEffect(m_renderWindow, camera, width, height, true);

    Ogre::Light* sun = scene->createLight("sun");
    Ogre::SceneNode* sunNode = scene->getRootSceneNode()->createChildSceneNode();
    sunNode->attachObject(sun);
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    const Ogre::Vector3 direction = Ogre::Vector3(-0.1f, -1.0f, 1.0f).normalisedCopy();
    sun->setDiffuseColour(0.9f, 0.9f, 0.8f);
    // A directional light shines by its direction alone, so the place does not alter the lighting.
    // The node stands 100 units back against the light, at about (7.1, 70.5, -70.5).
    sunNode->setPosition(-direction * 100.0f);
    sunNode->setDirection(direction, Ogre::Node::TS_WORLD);
    ViewGlobals::sun = sun;
    m_postEffect->setSunLight(sun);

    ViewGlobals::prober = new Ogre::SceneProber(scene);
}

// Registers every location first and initialises the groups last, because that final call parses
// the scripts found in the locations known by then.
void RenderEngine::loadResources()
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    Ogre::ConfigFile config;
    const std::string configPath = appFilePathLocal8("/engine/resources.cfg");
    try {
        config.load(configPath, "\t:=", true);
    } catch (const Ogre::Exception& e) {
        // An unreadable configuration is only logged: the start goes on with the fixed locations
        // added below.
        writeLog("engine resources: %s", e.getDescription().c_str());
    }
    // A section names the resource group, a key the kind of location and a value its path. Under
    // [Editor], a line "FileSystem=/engine/x" adds that folder to the group "Editor".
    for (const auto& section : config.getSettingsBySection()) {
        for (const auto& entry : section.second)
            groups.addResourceLocation(appFilePathLocal8(entry.second.c_str()), entry.first, section.first);
    }
    const std::string general = Ogre::RGN_DEFAULT;
    // The last argument, where given as true, takes in the subfolders too; the locations without
    // it offer only the files directly inside them.
    groups.addResourceLocation(appFilePathLocal8("/engine/program11"), "FileSystem", general, true);
    groups.addResourceLocation(appFilePathLocal8("/engine/material/textures"), "FileSystem", general, true);
    groups.addResourceLocation(appFilePathLocal8("/engine/appMaterial"), "FileSystem", general);
    groups.addResourceLocation(appFilePathLocal8("/facility3d"), "FileSystem", general, true);
    groups.addResourceLocation(appFilePathLocal8("/engine/editorRes"), "FileSystem", "Editor");
    // The CJK font the widget captions are made from (package fonts-wqy-microhei).
    groups.addResourceLocation("/usr/share/fonts/truetype/wqy", "FileSystem", general);
    // Files anywhere on the machine, named by their absolute paths.
    groups.addResourceLocation("/", "FileSystem", "Computer");
    if (m_docEmbed)
        m_docEmbed->follow();
    // Materials, programs and fonts declared in scripts exist only from here on, so
    // giveFontsPrograms and firstBrokenMaterial have to run later.
    groups.initialiseAllResourceGroups();
}
