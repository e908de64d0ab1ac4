#include "render/engine/ObjectThumbRenderer.h"

#include "foundation/Log.h"
#include "render/captures/ThumbnailFraming.h"
#include "render/engine/DeferringPostEffect.h"
#include "render/engine/PictureFile.h"
#include "render/engine/RenderEngine.h"
#include "render/materials/TextureDecodes.h"
#include "render/scene/LookAlong.h"
#include "render/scene/SubtreeBounds.h"
#include "render/scene/ViewGlobals.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreRenderTexture.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

namespace {

ObjectThumbRenderer* s_instance = nullptr;

// Apart from the window's and the cube capture's depth-stencil buffers.
constexpr Ogre::uint16 DepthPool = 6;
const Ogre::Radian FovY(Ogre::Math::PI * 0.25f);

} // namespace

ObjectThumbRenderer* ObjectThumbRenderer::instance()
{
    if (!s_instance)
        s_instance = new ObjectThumbRenderer;
    return s_instance;
}

ObjectThumbRenderer* ObjectThumbRenderer::existing()
{
    return s_instance;
}

void ObjectThumbRenderer::destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

ObjectThumbRenderer::ObjectThumbRenderer()
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    m_camera = scene->createCamera("object_thumb_render_camera");
    m_camera->setNearClipDistance(0.01f);
    m_camera->setFarClipDistance(100.0f);
    m_camera->setAutoAspectRatio(false);
    m_camera->setAspectRatio(1.0f);
    m_camera->setFOVy(FovY);
    m_cameraNode = scene->getRootSceneNode()->createChildSceneNode();
    m_cameraNode->attachObject(m_camera);

    m_target = Ogre::TextureManager::getSingleton().createManual(
        "thumb_temp_rt", Ogre::RGN_INTERNAL, Ogre::TEX_TYPE_2D, ThumbSize, ThumbSize, 0, Ogre::PF_R8G8B8A8,
        Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* target = m_target->getBuffer()->getRenderTarget();
    target->setAutoUpdated(false);
    target->setDepthBufferPool(DepthPool);
    Ogre::Viewport* viewport = target->addViewport(m_camera);
    // The composite writes every pixel opaque, black where nothing was drawn, and the depth
    // and stencil shared with the G-buffer are cleared at its start: clearing the picture
    // first would only cost the software rasteriser one more pass over it.
    viewport->setClearEveryFrame(false);
    viewport->setBackgroundColour(Ogre::ColourValue::Black);
    viewport->setOverlaysEnabled(false);

    m_postEffect = new DeferringPostEffect(target, m_camera, ThumbSize, ThumbSize, false);
    m_postEffect->setSunLight(ViewGlobals::sun);
    m_postEffect->setSsaoEnabled(false);
    m_postEffect->setSmaaEnabled(false);
    m_postEffect->setShadowEnabled(false);
    m_postEffect->setSimpleMode(true);
    m_postEffect->setSkipTransparentQueues(true);
}

ObjectThumbRenderer::~ObjectThumbRenderer()
{
    delete m_postEffect;
    m_target->getBuffer()->getRenderTarget()->removeAllViewports();
    Ogre::TextureManager::getSingleton().remove(m_target);
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    scene->destroySceneNode(m_cameraNode);
    scene->destroyCamera(m_camera);
}

bool ObjectThumbRenderer::render(Ogre::SceneNode* node, const std::vector<Ogre::Entity*>& entities,
                                 const Ogre::Vector3& direction, const QString& path)
{
    // A picture still being decoded would be missing from the thumbnail for good.
    if (TextureDecodes* decodes = TextureDecodes::installed())
        decodes->finish();
    std::vector<Ogre::Renderable*> parts;
    for (Ogre::Entity* entity : entities) {
        for (size_t i = 0; entity && i < entity->getNumSubEntities(); ++i)
            parts.push_back(entity->getSubEntity(i));
    }
    // An empty set would let the whole scene in, and a box without extent places the
    // camera nowhere: a picture of either would be of something else.
    if (parts.empty() || !node) {
        writeLog("thumbnail: no object to draw for \"%s\"", path.toLocal8Bit().constData());
        return false;
    }
    node->_update(true, true);
    const Ogre::AxisAlignedBox box = subtreeWorldBounds(node);
    if (!box.isFinite() || direction.isZeroLength()) {
        writeLog("thumbnail: the object has no finite box or no view direction for \"%s\"",
                 path.toLocal8Bit().constData());
        return false;
    }
    m_postEffect->setSunLight(ViewGlobals::sun);
    m_postEffect->activate();
    m_postEffect->setOnlyRenderables(std::move(parts));
    frame(box, direction.normalisedCopy());

    Ogre::RenderTarget* target = m_target->getBuffer()->getRenderTarget();
    target->update(false);
    // The next frame of the view puts its own compositor back.
    RenderEngine::requestFrame();
    Ogre::Image picture(Ogre::PF_BYTE_RGBA, ThumbSize, ThumbSize);
    m_target->getBuffer()->blitToMemory(picture.getPixelBox());
    return savePicture(picture, path);
}

void ObjectThumbRenderer::frame(const Ogre::AxisAlignedBox& box, const Ogre::Vector3& direction)
{
    if (direction.crossProduct(Ogre::Vector3::UNIT_Z).squaredLength() < 1e-8f) {
        // Straight up or down there is no horizon to keep level: +Y is the picture's top.
        m_cameraNode->setOrientation(lookAlong(direction, Ogre::Vector3::UNIT_Y));
    } else {
        ViewGlobals::setCameraDirection(direction, m_cameraNode);
    }
    const float distance = thumbnailDistance(box, m_cameraNode->getOrientation(), FovY);
    // Clipped close around the box: fixed planes clip away a model of a few millimetres, or
    // one of hundreds of metres.
    const ThumbnailClip clip = thumbnailClip(box, m_cameraNode->getOrientation(), distance);
    m_camera->setNearClipDistance(clip.nearClip);
    m_camera->setFarClipDistance(clip.farClip);
    m_cameraNode->setPosition(box.getCenter() - direction * distance);
    m_cameraNode->_update(true, true);
}
