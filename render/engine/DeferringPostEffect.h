#pragma once

#include <OgreColourValue.h>
#include <OgreMaterial.h>
#include <OgreMesh.h>
#include <OgreRenderQueueListener.h>
#include <OgreRenderQueueSortingGrouping.h>
#include <OgreTexture.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Ogre {
class Camera;
class Entity;
class GpuProgramParameters;
struct GpuConstantDefinition;
class Light;
class MultiRenderTarget;
class RenderTarget;
class SceneNode;
class SubEntity;
} // namespace Ogre

class MyLightCameraSetup;
class OnePassDraws;
class PointLightShadow;
class SpotLightVolume;

// Turns the forward rendering of one viewport into a deferred-shading frame. It owns no
// render loop: attached to the scene manager as its render-queue listener, it sends queue 40
// into its G-buffer, replaces queue 50 by the G-buffer pass and the full-screen passes, lets
// queues 60 to 80 draw forward into the lit colour, and composites the result into the
// target the frame was meant for. Only one compositor is attached at a time (activate).
class DeferringPostEffect : public Ogre::RenderQueueListener, public Ogre::QueuedRenderableVisitor {
public:
    DeferringPostEffect(Ogre::RenderTarget* output, Ogre::Camera* camera, int width, int height,
                        bool withShadowCamera);
    ~DeferringPostEffect() override;
    DeferringPostEffect(const DeferringPostEffect&) = delete;
    DeferringPostEffect& operator=(const DeferringPostEffect&) = delete;

    // Rebuilds every size-dependent target for the camera and the new size.
    void resize(Ogre::Camera* camera, int width, int height);
    // Makes this compositor the one attached to the scene manager.
    void activate();
    // Detaches whichever compositor is attached, so frames draw forward (benchmarks, tests).
    static void deactivate();
    static DeferringPostEffect* active();

    void setSunLight(Ogre::Light* sun) { m_sun = sun; }
    // On: the composite goes through SMAA 1x; off: through the gamma pass alone.
    void setSmaaEnabled(bool enabled) { m_smaaEnabled = enabled; }
    void setSsaoEnabled(bool enabled);
    // On is refused (logged, stays off) for a compositor built without a shadow camera.
    void setShadowEnabled(bool enabled);
    void setSimpleMode(bool simple) { m_simpleMode = simple; }
    void setSkipTransparentQueues(bool skip) { m_skipTransparentQueues = skip; }
    // Only these renderables enter the G-buffer; an empty list lets every solid in again.
    void setOnlyRenderables(std::vector<Ogre::Renderable*> renderables);
    void setTextureAnisotropic(bool anisotropic);
    void setEdgeColour(const Ogre::ColourValue& colour);

    bool smaaEnabled() const { return m_smaaEnabled; }
    bool ssaoEnabled() const { return m_ssaoEnabled; }
    bool shadowEnabled() const { return m_shadowEnabled; }
    bool simpleMode() const { return m_simpleMode; }
    bool skipTransparentQueues() const { return m_skipTransparentQueues; }

    // Selection state, written by the engine (RenderEngine::setHighlightTargets and
    // setSelectionOutline).
    std::vector<Ogre::Entity*> highlightList;
    Ogre::SubEntity* hoverSubEntity = nullptr;
    std::vector<Ogre::Entity*> outlineList;
    Ogre::SceneNode* outlineNode = nullptr;

    // Render-queue hooks.
    void renderQueueStarted(Ogre::uint8 queueGroupId, const Ogre::String& invocation, bool& skipThisInvocation) override;
    void renderQueueEnded(Ogre::uint8 queueGroupId, const Ogre::String& invocation, bool& repeatThisInvocation) override;

    // The G-buffer pass's visit of one pass group.
    void visit(const Ogre::Pass* pass, Ogre::RenderableList& renderables) override;
    void visit(Ogre::RenderablePass*) override {}

    // What the passes read and write, for inspection.
    const Ogre::TexturePtr& gbufferDiffuse() const { return m_gbufferDiffuse; }
    const Ogre::TexturePtr& gbufferPosition() const { return m_gbufferPosition; }
    const Ogre::TexturePtr& gbufferNormal() const { return m_gbufferNormal; }
    const Ogre::TexturePtr& aoTexture() const { return m_aoTexture; }
    const Ogre::TexturePtr& litColourTexture() const { return m_litColourTexture; }
    const Ogre::TexturePtr& stencilTexture() const { return m_stencilTexture; }
    const Ogre::TexturePtr& edgeTexture() const { return m_edgeTexture; }
    const Ogre::TexturePtr& blendTexture() const { return m_blendTexture; }
    Ogre::MultiRenderTarget* gbuffer() const { return m_gbuffer; }
    Ogre::Entity* dirLightQuad() const { return m_dirLightQuad; }
    Ogre::Entity* ssaoQuad() const { return m_ssaoQuad; }
    Ogre::Entity* outlineQuad() const { return m_outlineQuad; }
    Ogre::Entity* gammaQuad() const { return m_gammaQuad; }
    Ogre::Entity* smaaEdgeQuad() const { return m_smaaEdgeQuad; }
    Ogre::Entity* smaaBlendQuad() const { return m_smaaBlendQuad; }
    Ogre::Entity* smaaNeighborhoodQuad() const { return m_smaaNeighborhoodQuad; }
    Ogre::Pass* gbufferPass() const { return m_gbufferPass; }
    // The sun's shadow map and its fit; null when built without a shadow camera.
    MyLightCameraSetup* shadowOwner() const { return m_shadowOwner.get(); }
    // The sphere every point light is drawn with, and the material all lamps share.
    Ogre::Entity* pointLightVolume() const { return m_pointLightVolume; }
    const Ogre::MaterialPtr& spotLightMaterial() const { return m_spotLightMaterial; }

    // Pass 0 of technique 0 of the entity's first sub-entity's material.
    static Ogre::Pass* firstPass(Ogre::Entity* entity);

private:
    // A constant of the G-buffer pass and where each visited pass keeps the same value.
    struct GBufferConstant
    {
        const char* name;
        bool vertex;
        size_t floats;
        // The custom parameter in which a renderable may carry a value of its own, or -1.
        int renderableParameter = -1;
        Ogre::GpuProgramParameters* target = nullptr;
        const Ogre::GpuConstantDefinition* definition = nullptr;
        // The material's own value, for objects whose programs lack the constant.
        std::array<float, 4> fallback{};
    };
    using PassConstants = std::array<const Ogre::GpuConstantDefinition*, 6>;

    void createTargets(Ogre::Camera* camera, int width, int height);
    void createGBuffer(int width, int height);
    void bindGBufferTextures(const Ogre::TexturePtr& diffuse, const Ogre::TexturePtr& normal,
                             const Ogre::TexturePtr& position);
    Ogre::TexturePtr createTarget(const std::string& name, int width, int height, Ogre::PixelFormat format,
                                  Ogre::Camera* camera);
    void destroyGBuffer();

    void renderGBuffer(Ogre::RenderQueueGroup* group);
    void buildConstantTable();
    const PassConstants& constantsOf(const Ogre::Pass* pass);
    void renderSsao();
    void selectDirLightProgram();
    void renderLights();
    void renderSunLight();
    // Sun shadow map: fitted to what the main queue drew this frame, then bound to the
    // directional-light pass.
    void renderShadowMap();
    void bindShadowMap(Ogre::TexturePtr shadowMap, Ogre::Matrix4 lightViewProj, Ogre::Matrix3 lightViewRotation,
                       Ogre::Vector3 winSz);
    void createPointLightVolume();
    void selectPointLightProgram();
    void bindPointLightTextures(Ogre::Entity* volume);
    // The point lights and lamps this frame draws: those the camera sees, within the
    // frame's budget of light passes (LightPassBudget).
    struct LocalLights {
        std::vector<PointLightShadow*> points;
        std::vector<SpotLightVolume*> lamps;
    };
    LocalLights chooseLocalLights() const;
    void renderPointLights(const std::vector<PointLightShadow*>& lights);
    void renderSpotLights(const std::vector<SpotLightVolume*>& lamps);
    void renderHighlights();
    void renderOutline();
    void composite();
    void renderSmaa(Ogre::RenderTarget* target);
    void createSmaaQuads();
    void destroySmaaQuads();
    void finishFrame();
    // The camera's projection (render-system depth) times view, flipped like the engine's
    // own projection when the frame's target is a texture.
    Ogre::Matrix4 viewProjMatrix(const Ogre::Camera* camera) const;

    Ogre::RenderTarget* m_output;
    Ogre::Camera* m_camera;
    Ogre::Light* m_sun = nullptr;
    Ogre::RenderTarget* m_outputTarget = nullptr;
    bool m_invertedWinding = false;
    bool m_reflectedCamera = false;

    Ogre::MultiRenderTarget* m_gbuffer = nullptr;
    std::string m_gbufferName;
    Ogre::MaterialPtr m_gbufferMaterial;
    // The shared highlight and silhouette materials (not copies), held from their first use.
    Ogre::MaterialPtr m_highlightMaterial;
    Ogre::MaterialPtr m_edgeMaterial;
    Ogre::Pass* m_gbufferPass = nullptr;
    std::vector<GBufferConstant> m_gbufferConstantTable;
    std::unordered_map<const Ogre::Pass*, PassConstants> m_passConstants;
    Ogre::TexturePtr m_defaultDiffuse;
    Ogre::TexturePtr m_defaultNormal;
    // The G-buffer's draws while its queue group is visited.
    OnePassDraws* m_gbufferDraws = nullptr;

    std::unique_ptr<MyLightCameraSetup> m_shadowOwner;
    Ogre::MaterialPtr m_spotLightMaterial;
    Ogre::Entity* m_pointLightVolume = nullptr;
    Ogre::MeshPtr m_pointLightMesh;

    Ogre::Entity* m_dirLightQuad = nullptr;
    Ogre::Entity* m_ssaoQuad = nullptr;
    Ogre::Entity* m_ssaoBlurQuad = nullptr;
    Ogre::Entity* m_outlineQuad = nullptr;
    Ogre::Entity* m_gammaQuad = nullptr;
    Ogre::Entity* m_smaaEdgeQuad = nullptr;
    Ogre::Entity* m_smaaBlendQuad = nullptr;
    Ogre::Entity* m_smaaNeighborhoodQuad = nullptr;

    Ogre::TexturePtr m_gbufferDiffuse;
    Ogre::TexturePtr m_gbufferPosition;
    Ogre::TexturePtr m_gbufferNormal;
    Ogre::TexturePtr m_aoTexture;
    Ogre::TexturePtr m_litColourTexture;
    Ogre::TexturePtr m_stencilTexture;
    Ogre::TexturePtr m_edgeTexture;
    Ogre::TexturePtr m_blendTexture;

    bool m_smaaEnabled = true;
    bool m_ssaoEnabled = true;
    bool m_shadowEnabled = false;
    bool m_simpleMode = false;
    bool m_skipTransparentQueues = false;
    std::unordered_set<Ogre::Renderable*> m_includeOnlySet;
};
