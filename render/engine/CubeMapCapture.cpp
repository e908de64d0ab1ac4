#include "render/engine/CubeMapCapture.h"

#include "foundation/UniqueNames.h"
#include "render/engine/DeferringPostEffect.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/CaptureState.h"
#include "render/scene/CubeFaces.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ViewGlobals.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreGpuProgramParams.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgrePlane.h>
#include <OgreRenderSystem.h>
#include <OgreRenderTexture.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>
#include <OgreViewport.h>

namespace {

CubeMapCapture* s_instance = nullptr;

// Shares one depth-stencil buffer between the face target and its G-buffer, apart from the
// window's and the other off-screen renders'.
constexpr Ogre::uint16 DepthPool = 5;

Ogre::TexturePtr createTarget(const std::string& name, int size, Ogre::Camera* camera)
{
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        name, Ogre::RGN_INTERNAL, Ogre::TEX_TYPE_2D, Ogre::uint(size), Ogre::uint(size), 0, Ogre::PF_R8G8B8A8,
        Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* target = texture->getBuffer()->getRenderTarget();
    target->setAutoUpdated(false);
    target->setDepthBufferPool(DepthPool);
    Ogre::Viewport* viewport = target->addViewport(camera);
    viewport->setOverlaysEnabled(false);
    return texture;
}

// Copies the whole of one texture level into another of the same size through memory.
void copyLevel(Ogre::HardwarePixelBuffer& from, Ogre::HardwarePixelBuffer& to)
{
    Ogre::Image pixels(Ogre::PF_R8G8B8A8, from.getWidth(), from.getHeight());
    from.blitToMemory(pixels.getPixelBox());
    to.blitFromMemory(pixels.getPixelBox());
}

} // namespace

Signal<void(int)>& CubeMapCapture::captureStateChanged = ::captureStateChanged;

CubeMapCapture* CubeMapCapture::instance()
{
    if (!s_instance)
        s_instance = new CubeMapCapture;
    return s_instance;
}

CubeMapCapture* CubeMapCapture::existing()
{
    return s_instance;
}

void CubeMapCapture::destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

CubeMapCapture::CubeMapCapture()
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    m_camera = scene->createCamera("cube_map_render_camera");
    m_camera->setNearClipDistance(0.01f);
    m_camera->setFarClipDistance(100.0f);
    m_camera->setAutoAspectRatio(false);
    m_camera->setAspectRatio(1.0f);
    m_camera->setFOVy(Ogre::Radian(Ogre::Math::HALF_PI));
    m_cameraNode = scene->getRootSceneNode()->createChildSceneNode();
    m_cameraNode->attachObject(m_camera);

    m_faceTarget = createTarget("cude_map_temp_rt", FaceSize, m_camera);
    Ogre::RenderTarget* target = m_faceTarget->getBuffer()->getRenderTarget();
    target->getViewport(0)->setClearEveryFrame(true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH | Ogre::FBT_STENCIL);
    target->getViewport(0)->setBackgroundColour(Ogre::ColourValue::Black);
    for (int i = 0; i < PrefilterLevels; ++i)
        m_levelTargets[size_t(i)] = createTarget("cude_map_temp_rt_log_" + std::to_string(i), FaceSize / (2 << i), m_camera);

    m_postEffect = new DeferringPostEffect(target, m_camera, FaceSize, FaceSize, true);
    m_postEffect->setSsaoEnabled(false);
    m_postEffect->setSmaaEnabled(false);
    m_postEffect->setSimpleMode(true);
    m_postEffect->setSunLight(ViewGlobals::sun);

    m_prefilterQuad = RenderEngine::instance()->createScreenQuadEntity("common/prefilter_envcube");
}

CubeMapCapture::~CubeMapCapture()
{
    delete m_postEffect;
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    Ogre::MaterialPtr quadMaterial = m_prefilterQuad->getSubEntity(0)->getMaterial();
    scene->destroyEntity(m_prefilterQuad);
    // The quad's private material copy holds the last captured cube.
    Ogre::MaterialManager::getSingleton().remove(quadMaterial);
    auto& textures = Ogre::TextureManager::getSingleton();
    m_faceTarget->getBuffer()->getRenderTarget()->removeAllViewports();
    textures.remove(m_faceTarget);
    for (Ogre::TexturePtr& level : m_levelTargets) {
        level->getBuffer()->getRenderTarget()->removeAllViewports();
        textures.remove(level);
    }
    scene->destroySceneNode(m_cameraNode);
    scene->destroyCamera(m_camera);
}

Ogre::TexturePtr CubeMapCapture::createCubeTexture()
{
    // Static and written only from memory: without the automatic-mipmap usage the render
    // system leaves the levels to the capture.
    return Ogre::TextureManager::getSingleton().createManual(
        "cube_map_" + nextUniqueName(), Ogre::RGN_INTERNAL, Ogre::TEX_TYPE_CUBE_MAP, FaceSize, FaceSize,
        PrefilterLevels, Ogre::PF_R8G8B8A8, Ogre::TU_STATIC_WRITE_ONLY);
}

void CubeMapCapture::capture(const Ogre::TexturePtr& cube, const Ogre::Vector3& position)
{
    for (int face = 0; !captureFace(cube, position, face); ++face) {
    }
}

bool CubeMapCapture::captureFace(const Ogre::TexturePtr& cube, const Ogre::Vector3& position, int face)
{
    // No camera can stand there; the cube keeps its last picture.
    if (!isEngineSafe(position)) {
        abandon();
        return true;
    }
    // Editor helpers stay hidden from the first face to the last.
    if (!m_underWay) {
        m_underWay = true;
        captureStateChanged.emit(0);
    }
    // The engine's frames between two faces put the main compositor back.
    m_postEffect->setSunLight(ViewGlobals::sun);
    m_postEffect->activate();
    m_cameraNode->setPosition(position);
    try {
        renderFace(face, position, cube);
        if (face < 5)
            return false;
        m_lastCapture = cube;
        m_lastPosition = position;
        prefilter(cube);
    } catch (...) {
        abandon();
        throw;
    }
    abandon();
    return true;
}

void CubeMapCapture::abandon()
{
    // However the capture ends the editor helpers come back, and the view is drawn again: the
    // new reflections show, and the frame puts the main compositor back.
    if (!m_underWay)
        return;
    m_underWay = false;
    captureStateChanged.emit(1);
    RenderEngine::requestFrame();
}

void CubeMapCapture::renderFace(int face, const Ogre::Vector3& position, const Ogre::TexturePtr& cube)
{
    const CubeFace& f = cubeFaces()[size_t(face)];
    m_camera->enableReflection(f.mirrorAt(position));
    m_cameraNode->setOrientation(f.orientation());
    m_cameraNode->_update(true, false);
    m_faceTarget->getBuffer()->getRenderTarget()->update(false);
    copyLevel(*m_faceTarget->getBuffer(), *cube->getBuffer(size_t(face), 0));
    if (RenderEngine* engine = RenderEngine::existing())
        engine->noteOffscreenWork();
}

void CubeMapCapture::prefilter(const Ogre::TexturePtr& cube)
{
    Ogre::RenderSystem* system = Ogre::Root::getSingleton().getRenderSystem();
    RenderEngine* engine = RenderEngine::instance();
    Ogre::Pass* pass = DeferringPostEffect::firstPass(m_prefilterQuad);
    pass->getTextureUnitState(0)->setTexture(cube);
    const Ogre::GpuProgramParametersSharedPtr params = pass->getFragmentProgramParameters();
    system->_beginFrame();
    for (int face = 0; face < 6; ++face) {
        for (int i = 0; i < PrefilterLevels; ++i) {
            RenderEngine::bindTextureViewport(m_levelTargets[size_t(i)]);
            params->setNamedConstant("roughness", float(i + 1) / float(PrefilterLevels + 1));
            params->setNamedConstant("face", face);
            params->setNamedConstant("faceSize", float(m_levelTargets[size_t(i)]->getWidth()));
            engine->drawEntityDirect(m_prefilterQuad);
        }
        for (int i = 0; i < PrefilterLevels; ++i)
            copyLevel(*m_levelTargets[size_t(i)]->getBuffer(), *cube->getBuffer(size_t(face), size_t(i + 1)));
    }
    system->_endFrame();
}
