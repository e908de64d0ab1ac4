#pragma once

#include "foundation/Signal.h"
#include "render/engine/FramePacer.h"
#include "render/engine/RecordList.h"

#include <OgreAxisAlignedBox.h>
#include <OgreMesh.h>
#include <OgreTexture.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DeferringPostEffect;
class DocEmbedMirror;
class ImageCodecGuard;
class TextureDecodes;
class TextureThumbnails;
class IView3DEventHandler;
class PointLightShadow;
class PointShadowPool;
class SolidDrawBudget;
class SpotLightVolume;
struct PointLightShared;

namespace Ogre {
class Entity;
class Light;
class SubEntity;
class MemoryArchiveFactory;
class RenderSystemCapabilities;
class RenderWindow;
class Root;
class SceneNode;
} // namespace Ogre

struct RenderWindowSize
{
    int width = 0;
    int height = 0;
};

// The one object through which the program drives the 3D engine. It exists from start-up to
// the end of the program: made before the login window (engine root and scene manager, no
// window), given its render window the first time the 3D view is shown, stepped by the
// application tick, and shut down after the event loop.
class RenderEngine {
public:
    static RenderEngine* instance();
    // The engine if it was made already, else null; never makes one.
    static RenderEngine* existing();
    // Shuts the engine down and forgets it, so the next instance() makes a new one; tests only.
    static void resetInstance();

    // Emitted once, at the end of a successful initRenderWindow.
    Signal<void()> initialised;
    // Emitted with the fixed step before each rendered frame. A slot that moves something
    // asks for the next frame as any change does (requestFrame).
    static Signal<void(float)> frameSignal;

    // Something that shows in the view changed: the view draws again at its next due tick.
    // An idle view draws nothing. Nothing happens before the engine is made.
    static void requestFrame();

    // Opens the renderer in the given native window (an X window id) of width x height
    // pixels. False, with a log line, when the engine has no usable render system, the
    // window cannot be made, a program the materials name does not compile, or the device
    // lacks a capability the view needs; the engine then never renders.
    bool initRenderWindow(unsigned long windowHandle, int width, int height);
    // Registers the resource locations and initialises every resource group.
    void loadResources();

    // Shown again, the view draws what it shows now.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isInitialised() const { return m_initialised; }

    // One application tick: renders a frame when one is due and wanted (see FramePacer), but
    // not in a tick that already drew off-screen work (noteOffscreenWork): the two in one step
    // would hold the GUI thread for both.
    void frameStep();
    // Whether this tick's frameStep would render a frame: off-screen work then waits a tick.
    bool frameDue() const;
    // Something drew off screen in this tick (a cube map's face).
    void noteOffscreenWork() { m_offscreenWorkThisTick = true; }
    // Sizes the render window, which follows at once; ignored before initialisation. Sizes
    // below 1 count as 1.
    void resize(int width, int height);
    RenderWindowSize windowSize() const { return m_windowSize; }
    Ogre::RenderWindow* renderWindow() const { return m_renderWindow; }
    // The deferred compositor; null before initRenderWindow.
    DeferringPostEffect* postEffect() const { return m_postEffect; }

    // Destroys the render window while its native window still exists: the engine's window
    // system fails fatally on a native window that is already gone. Frames stop.
    void destroyRenderWindow();
    // Releases the camera handler, the probe, the overlays and the engine root.
    void shutdown();

    // Replaces the capability check of initRenderWindow; tests refuse a capability with it.
    using CapabilityCheck = std::function<std::string(const Ogre::RenderSystemCapabilities&)>;
    void setCapabilityCheck(CapabilityCheck check) { m_capabilityCheck = std::move(check); }

    // Full-screen quads of the compositor's passes. Each entity gets its own copy of the
    // material, attached to no node.
    Ogre::MeshPtr screenQuadMesh;
    Ogre::MeshPtr smaaQuadMesh;
    Ogre::Entity* createScreenQuadEntity(const std::string& materialName);
    Ogre::Entity* createSmaaQuadEntity(const std::string& materialName);
    // Builds the SMAA quad mesh again; entities of the previous one keep it.
    void createSmaaQuadMesh();

    // Draws the entity's first sub-entity into the current viewport straight through the
    // render system, with its pass's programs, parameters, textures, culling and blending,
    // without depth test or write and without any matrix: quads are in clip space.
    void drawEntityDirect(Ogre::Entity* entity);
    // Makes the first viewport of the texture's render target the render system's current one.
    static void bindTextureViewport(const Ogre::TexturePtr& texture);

    // What the compositor tints (the list in blue, the sub-entity under the pointer in red)
    // and outlines (the entities, framed by the node's box). Only after initRenderWindow.
    void setHighlightTargets(const std::vector<Ogre::Entity*>& entities, Ogre::SubEntity* hover);
    void setSelectionOutline(const std::vector<Ogre::Entity*>& entities, Ogre::SceneNode* node);
    const std::vector<Ogre::Entity*>& highlightTargets() const { return m_highlightList; }
    Ogre::SubEntity* hoverPart() const { return m_hoverPart; }
    const std::vector<Ogre::Entity*>& selectionOutline() const { return m_outlineList; }
    Ogre::SceneNode* selectionOutlineNode() const { return m_outlineNode; }

    // Builds a model from its MetaScene description (path under the program directory): a
    // group node under the root with one node and entity per element. Entities are appended
    // to entities; meshes' own bounds merged into bounds; element nodes entered into
    // namedNodes by objectName (the first node of a name stays). Elements that cannot be
    // built, and files that cannot be read, are skipped with a log line; the group is then
    // partial or empty, never null while the engine runs.
    Ogre::SceneNode* loadMetaScene(const std::string& path, std::vector<Ogre::Entity*>& entities,
                                   Ogre::AxisAlignedBox* bounds = nullptr,
                                   std::map<std::string, Ogre::SceneNode*>* namedNodes = nullptr);

    // Local lights. A point light is made on a node of its own under the root and borrows a
    // cube shadow map from the pool while it matters to the view; destroying it destroys the light and its node, with or without a record. A
    // spot-light record starts at direction (0, 0, -1), range 2.5, inner 40 and outer 60
    // degrees, without a volume; destroying a record not made here leaves it alone.
    Ogre::Light* createPointLight();
    void destroyPointLight(Ogre::Light* light);
    SpotLightVolume* createSpotLight();
    void destroySpotLight(SpotLightVolume* record);
    const std::vector<PointLightShadow*>& pointLights() const { return m_pointLights.records(); }
    const std::vector<SpotLightVolume*>& spotLights() const { return m_spotLights.records(); }
    // The camera, depth material and renderer all point lights share; made on first use.
    PointLightShared& pointLightShared();
    // The point lights' shadow maps; made on first use.
    PointShadowPool& pointShadowPool();
    PointShadowPool* existingPointShadowPool() const { return m_pointShadowPool.get(); }
    // What each picture of the scene draws of its solids; null without a scene.
    const SolidDrawBudget* solidDrawBudget() const { return m_solidBudget.get(); }

private:
    RenderEngine();
    ~RenderEngine();
    RenderEngine(const RenderEngine&) = delete;
    RenderEngine& operator=(const RenderEngine&) = delete;

    bool startRenderWindow(unsigned long windowHandle, int width, int height);
    bool chooseRenderSystem();
    const char* sceneManagerType() const;
    void setUpScene(int width, int height);
    void renderFrame(float step);
    void releaseOverlays();
    void releaseLightRecords();

    RecordList<PointLightShadow> m_pointLights;
    RecordList<SpotLightVolume> m_spotLights;
    std::unique_ptr<PointLightShared> m_pointLightShared;
    std::unique_ptr<PointShadowPool> m_pointShadowPool;
    std::shared_ptr<IView3DEventHandler> m_cameraHandler;
    std::vector<Ogre::Entity*> m_highlightList;
    Ogre::SubEntity* m_hoverPart = nullptr;
    std::vector<Ogre::Entity*> m_outlineList;
    Ogre::SceneNode* m_outlineNode = nullptr;
    Ogre::RenderWindow* m_renderWindow = nullptr;
    DeferringPostEffect* m_postEffect = nullptr;
    // Enabled, started and with a window to draw into.
    bool drawsFrames() const;

    bool m_enabled = false;
    bool m_initialised = false;
    bool m_frameWanted = true;
    bool m_offscreenWorkThisTick = false;
    RenderWindowSize m_windowSize;

    Ogre::Root* m_root = nullptr;
    std::unique_ptr<Ogre::MemoryArchiveFactory> m_memoryArchives;
    std::unique_ptr<DocEmbedMirror> m_docEmbed;
    std::unique_ptr<SolidDrawBudget> m_solidBudget;
    std::unique_ptr<ImageCodecGuard> m_codecGuard;
    // The design's pictures decoded off the GUI thread; it ends before the codecs and the root.
    std::unique_ptr<TextureDecodes> m_textureDecodes;
    // The thumbnails of the property editor's texture rows, made off the GUI thread likewise.
    std::unique_ptr<TextureThumbnails> m_textureThumbnails;
    CapabilityCheck m_capabilityCheck;
    FramePacer m_pacer;
};
