/*
 * Keeps a depth target, its depth buffer and an orthographic camera on a node of its own, and
 * refreshes them for one directional light. Each render first refits the camera, then writes the
 * fit's matrices into the depth pass and hands the target to the shadow renderer. The fit stays in
 * the members between calls, so a call that finds no new fit works from the last one.
 */
#include "render/lights/MyLightCameraSetup.h"

#include "foundation/UniqueNames.h"
#include "render/materials/RequiredMaterial.h"
#include "render/materials/ShaderConstants.h"
#include "render/scene/ViewGlobals.h"

#include <OgreCamera.h>
#include <OgreDepthBuffer.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderSystem.h>
#include <OgreRenderTexture.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

namespace {
const int MapSize = 1024;
}

MyLightCameraSetup::MyLightCameraSetup()
    : m_shadowRender(kMapsPerDraw)
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    m_shadowMap = Ogre::TextureManager::getSingleton().createManual(
        "directlight_shadowmap" + nextUniqueName(), Ogre::RGN_INTERNAL, Ogre::TEX_TYPE_2D, MapSize, MapSize, 0,
        Ogre::PF_FLOAT16_R, Ogre::TU_RENDERTARGET);
    m_shadowTarget = m_shadowMap->getBuffer()->getRenderTarget();
    m_shadowTarget->setAutoUpdated(false);
    // A depth buffer of its own: the map is drawn over from frame to frame, and one shared
    // with the other maps of its size (a reflection capture's sun) would hold their depths.
    m_shadowTarget->setDepthBufferPool(Ogre::DepthBuffer::POOL_MANUAL_USAGE);
    m_depthBuffer.reset(Ogre::Root::getSingleton().getRenderSystem()->_createDepthBufferFor(m_shadowTarget));
    m_shadowTarget->attachDepthBuffer(m_depthBuffer.get());

    m_lightCamera = scene->createCamera("directlight_camera" + nextUniqueName());
    m_lightCamera->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
    m_lightNode = scene->getRootSceneNode()->createChildSceneNode();
    m_lightNode->attachObject(m_lightCamera);
    // Clearing every frame would wipe the depths the shadow renderer counts on finding from the
    // last call.
    m_shadowTarget->addViewport(m_lightCamera)->setClearEveryFrame(false);

    m_depthMaterial = requiredMaterial("common/shadowdepthmap");
}

MyLightCameraSetup::~MyLightCameraSetup()
{
    // The viewport refers to the camera and the target to the depth buffer, so both links are cut
    // before the buffer, the texture and the camera go.
    m_depthMaterial.reset();
    if (m_shadowTarget) {
        m_shadowTarget->removeAllViewports();
        m_shadowTarget->detachDepthBuffer();
    }
    m_depthBuffer.reset();
    Ogre::TextureManager::getSingleton().remove(m_shadowMap);
    m_shadowMap.reset();
    // With no scene manager left there is nothing to destroy the camera and node through.
    if (Ogre::SceneManager* scene = ViewGlobals::sceneManager()) {
        scene->destroyCamera(m_lightCamera);
        scene->destroySceneNode(m_lightNode);
    }
}

void MyLightCameraSetup::setupLightCamera(const Ogre::Light* light, const Ogre::AxisAlignedBox& bounds)
{
    SunShadowFit fit;
    if (!fitSunShadowCamera(light->getDerivedDirection(), bounds, fit))
        return;
    m_lightNode->setPosition(fit.position);
    m_lightNode->setOrientation(fit.orientation);
    // The node's derived placement is brought up to date now, as the camera is used before the
    // scene's own next update.
    m_lightNode->_update(true, false);
    m_lightCamera->setOrthoWindow(fit.window.x, fit.window.y);
    m_lightCamera->setNearClipDistance(fit.nearClip);
    m_lightCamera->setFarClipDistance(fit.farClip);
    m_winSz = fit.winSz;
    m_lightView = fit.view;
    m_lightViewRotation = m_lightView.linear();
    // The view comes from the fit rather than from the camera, so this matrix agrees with
    // m_lightView.
    m_lightViewProj = textureRowsTopFirst(m_lightCamera->getProjectionMatrixWithRSDepth()) * fit.view;
    m_hasFit = true;
}

void MyLightCameraSetup::render(const Ogre::Light* light, const Ogre::AxisAlignedBox& bounds)
{
    setupLightCamera(light, bounds);
    // Nothing here sets m_hasFit back to false, so this stops only calls before the first
    // successful fit.
    if (!m_hasFit)
        return;
    Ogre::Pass* pass = m_depthMaterial->getTechnique(0)->getPass(0);
    const Ogre::GpuProgramParametersSharedPtr vertex = pass->getVertexProgramParameters();
    // The pass must hold these constants before the render call below, which draws with them.
    vertex->setNamedConstant("lightViewProj", m_lightViewProj);
    vertex->setNamedConstant("lightView", Ogre::Matrix4(&m_lightView[0][0]));
    vertex->setNamedConstant("depthRange", Ogre::Vector2(m_lightCamera->getNearClipDistance(), m_winSz.z));
    m_shadowRender.render(m_shadowTarget, m_lightCamera, pass, ViewGlobals::sceneManager(), 1.0f);
}
