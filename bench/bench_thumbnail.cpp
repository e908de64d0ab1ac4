// An object thumbnail (128 x 128 through the thumbnail compositor, read back and saved as PNG) of
// a UV sphere of 70 rings and 70 segments (9,940 triangles), against the same mesh drawn
// forward with the compositor detached into a plain 128 x 128 texture, read back and saved the
// same way. The two alternate within each iteration, so that both meet the same load on a
// shared machine: 5 pairs to warm up, then 30 timed ones; the medians are reported as
// "thumbnail_ms" and "forward_ms", and the goal after the run: the thumbnail within 1.3 times
// the plain picture, which does a subset of its work.
// Run under X: xvfb-run -a env QT_QPA_PLATFORM=xcb LP_NUM_THREADS=2 bin/bench_thumbnail
#include "BenchGoal.h"
#include "ShownView.h"
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"
#include "render/engine/DeferringPostEffect.h"
#include "render/engine/IView3DService.h"
#include "render/engine/ObjectThumbRenderer.h"
#include "render/engine/PictureFile.h"
#include "render/engine/RenderEngine.h"
#include "render/meshes/MeshGeometry.h"
#include "render/scene/ViewGlobals.h"
#include "render/window/Q3DView.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreMeshManager.h>
#include <OgreRenderTexture.h>
#include <OgreSceneManager.h>
#include <OgreSubMesh.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

std::map<std::string, double> s_medians;
QTemporaryDir* s_folder = nullptr;

Ogre::Entity* sphereEntity()
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    if (scene->hasEntity("benchSphere"))
        return scene->getEntity("benchSphere");
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual("benchSphereMesh", Ogre::RGN_DEFAULT);
    mesh->sharedVertexData = new Ogre::VertexData;
    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = true;
    MeshGeometry::fillSphereVertexData(mesh->sharedVertexData, sub->indexData, 0.5f, 70, 70, true, true);
    mesh->_setBounds(Ogre::AxisAlignedBox(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
    mesh->load();
    Ogre::Entity* entity = scene->createEntity("benchSphere", mesh);
    entity->setMaterialName("common/gbuffer");
    scene->getRootSceneNode()->createChildSceneNode()->attachObject(entity);
    return entity;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double millisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The baseline: the scene drawn by the engine alone into a plain texture, read and saved.
class ForwardPicture {
public:
    ForwardPicture()
    {
        Ogre::SceneManager* scene = ViewGlobals::sceneManager();
        m_camera = scene->createCamera("benchForwardCamera");
        m_camera->setNearClipDistance(0.01f);
        m_camera->setFarClipDistance(100);
        m_camera->setAspectRatio(1);
        m_camera->setFOVy(Ogre::Radian(Ogre::Math::PI / 4));
        m_node = scene->getRootSceneNode()->createChildSceneNode();
        m_node->attachObject(m_camera);
        ViewGlobals::setCameraDirection(Ogre::Vector3(1, 1, -1), m_node);
        m_node->setPosition(Ogre::Vector3(-2, -2, 2));
        m_texture = Ogre::TextureManager::getSingleton().createManual(
            "benchForwardTarget", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 128, 128, 0, Ogre::PF_R8G8B8A8,
            Ogre::TU_RENDERTARGET);
        m_target = m_texture->getBuffer()->getRenderTarget();
        m_target->setAutoUpdated(false);
        m_target->addViewport(m_camera)->setOverlaysEnabled(false);
    }
    ~ForwardPicture()
    {
        m_target->removeAllViewports();
        Ogre::TextureManager::getSingleton().remove(m_texture);
        Ogre::SceneManager* scene = ViewGlobals::sceneManager();
        scene->destroySceneNode(m_node);
        scene->destroyCamera(m_camera);
    }

    // Saved as the thumbnail saves its picture.
    bool take(const QString& path)
    {
        DeferringPostEffect::deactivate();
        m_target->update(false);
        Ogre::Image picture(Ogre::PF_BYTE_RGBA, 128, 128);
        m_texture->getBuffer()->blitToMemory(picture.getPixelBox());
        return savePicture(picture, path);
    }

private:
    Ogre::Camera* m_camera = nullptr;
    Ogre::SceneNode* m_node = nullptr;
    Ogre::TexturePtr m_texture;
    Ogre::RenderTarget* m_target = nullptr;
};

void ThumbnailAgainstForward(benchmark::State& state)
{
    Ogre::Entity* sphere = sphereEntity();
    ForwardPicture forward;
    const QString thumbPath = s_folder->filePath("thumb.png");
    const QString forwardPath = s_folder->filePath("forward.png");
    bool failed = false;
    const auto thumbnail = [&] {
        failed |= !ObjectThumbRenderer::instance()->render(sphere->getParentSceneNode(), {sphere},
                                                           Ogre::Vector3(1, 1, -1), thumbPath);
    };
    for (int i = 0; i < 5; ++i) {
        failed |= !forward.take(forwardPath);
        thumbnail();
    }
    std::vector<double> thumbnails;
    std::vector<double> forwards;
    for (auto _ : state) {
        forwards.push_back(millisecondsOf([&] { failed |= !forward.take(forwardPath); }));
        thumbnails.push_back(millisecondsOf(thumbnail));
        state.SetIterationTime(thumbnails.back() / 1000.0);
    }
    if (failed)
        state.SkipWithError("a picture was not saved");
    state.counters["thumbnail_ms"] = s_medians["thumbnail"] = median(thumbnails);
    state.counters["forward_ms"] = s_medians["forward"] = median(forwards);
}

} // namespace

BENCHMARK(ThumbnailAgainstForward)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    initAppDir();
    QTemporaryDir folder;
    s_folder = &folder;
    IView3DService service;
    ServiceRegistry::instance()->registerService(&service, IView3DService::Identifier);
    Q3DView* view = startShownView(app);
    if (!view)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (s_medians.count("thumbnail") && s_medians.count("forward"))
        reportGoalAtMost("thumbnail.thumbnail_per_forward", GoalBase::Floor, s_medians["thumbnail"] / s_medians["forward"],
                         1.3);
    delete view;
    RenderEngine::resetInstance();
    ServiceRegistry::instance()->reset();
    return 0;
}
