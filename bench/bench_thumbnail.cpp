// An object thumbnail (128 x 128 through the thumbnail compositor, read back and saved as PNG) of
// a UV sphere of 70 rings and 70 segments (9,940 triangles), against the same mesh drawn
// forward with the compositor detached into a plain 128 x 128 texture, read back and saved the
// same way. Each case renders 5 pictures to warm up, then 30 timed ones; the median is
// reported as "median_ms" and the ratio is printed after the run.
// Run under X: xvfb-run -a env QT_QPA_PLATFORM=xcb LP_NUM_THREADS=2 bin/bench_thumbnail
#include "foundation/Files.h"
#include "foundation/ServiceRegistry.h"
#include "render/DeferringPostEffect.h"
#include "render/IView3DService.h"
#include "render/MeshGeometry.h"
#include "render/ObjectThumbRenderer.h"
#include "render/Q3DView.h"
#include "render/RenderEngine.h"
#include "render/ViewGlobals.h"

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
#include <QThread>
#include <QWindow>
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

void measure(benchmark::State& state, const char* name, const std::function<void()>& picture)
{
    for (int i = 0; i < 5; ++i)
        picture();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        picture();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        times.push_back(took.count() * 1000.0);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    state.counters["median_ms"] = median;
    s_medians[name] = median;
}

void Thumbnail(benchmark::State& state)
{
    Ogre::Entity* sphere = sphereEntity();
    const QString path = s_folder->filePath("thumb.png");
    measure(state, "thumbnail", [&] {
        if (!ObjectThumbRenderer::instance()->render(sphere->getParentSceneNode(), {sphere},
                                                     Ogre::Vector3(1, 1, -1), path))
            state.SkipWithError("no thumbnail");
    });
}

void ForwardPictureBaseline(benchmark::State& state)
{
    Ogre::Entity* sphere = sphereEntity();
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    Ogre::Camera* camera = scene->createCamera("benchForwardCamera");
    camera->setNearClipDistance(0.01f);
    camera->setFarClipDistance(100);
    camera->setAspectRatio(1);
    camera->setFOVy(Ogre::Radian(Ogre::Math::PI / 4));
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode();
    node->attachObject(camera);
    ViewGlobals::setCameraDirection(Ogre::Vector3(1, 1, -1), node);
    node->setPosition(Ogre::Vector3(-2, -2, 2));
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        "benchForwardTarget", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 128, 128, 0, Ogre::PF_R8G8B8A8,
        Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* target = texture->getBuffer()->getRenderTarget();
    target->setAutoUpdated(false);
    target->addViewport(camera)->setOverlaysEnabled(false);
    const std::string path = s_folder->filePath("forward.png").toStdString();
    DeferringPostEffect::deactivate();
    measure(state, "forward", [&] {
        target->update(false);
        Ogre::Image picture(Ogre::PF_BYTE_RGBA, 128, 128);
        texture->getBuffer()->blitToMemory(picture.getPixelBox());
        picture.save(path);
    });
    (void)sphere;
    target->removeAllViewports();
    Ogre::TextureManager::getSingleton().remove(texture);
    scene->destroySceneNode(node);
    scene->destroyCamera(camera);
}

} // namespace

BENCHMARK(ForwardPictureBaseline)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Thumbnail)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    initAppDir();
    QTemporaryDir folder;
    s_folder = &folder;
    IView3DService service;
    ServiceRegistry::instance()->registerService(&service, IView3DService::Identifier);
    auto* view = new Q3DView;
    view->resize(802, 602);
    view->show();
    for (int i = 0; i < 50 && !view->windowHandle()->isExposed(); ++i) {
        app.processEvents();
        QThread::msleep(20);
    }
    if (!view->startEngine()) {
        std::fprintf(stderr, "the 3D engine did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (s_medians.count("thumbnail") && s_medians.count("forward"))
        std::printf("thumbnail / forward = %.2f (goal <= 1.3)\n", s_medians["thumbnail"] / s_medians["forward"]);
    delete view;
    RenderEngine::resetInstance();
    ServiceRegistry::instance()->reset();
    return 0;
}
