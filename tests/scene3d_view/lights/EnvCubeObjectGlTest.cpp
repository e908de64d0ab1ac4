/*
 * Runs environment cubes in a live render engine tick by tick and checks when their captures
 * start, wait, merge and pass maps on. A test adds a cube through addCube, which leaves a capture
 * waiting, and then advances it with DeferredCallQueue::run: one face a run, six for a whole map,
 * after which the sphere's material shows it. The fixture counts captures and update signals in
 * slots on two global signals, so tests compare the counts between runs. It also notes whether a
 * sphere or probe box was visible as a capture began.
 */
#include "scene3d_view/SceneViewFixture.h"
#include "support/QuarteredPicture.h"

#include "document/environment/EnvCubeSignals.h"
#include "document/environment/HomeEnvCube.h"
#include "document/home/HomeDocument.h"
#include "document/storage/EmbedFile.h"
#include "foundation/DeferredCallQueue.h"
#include "foundation/TickSlices.h"
#include "render/engine/CubeMapCapture.h"
#include "render/engine/RenderEngine.h"
#include "render/materials/RenderMaterialEngine.h"
#include "render/materials/TextureDecodes.h"
#include "render/meshes/LineObject.h"
#include "render/scene/ProbeMask.h"
#include "scene3d/lights/EnvCube3dObject.h"
#include "scene3d/lights/EnvCubeCaptures.h"
#include "scene3d/lights/LightingObjectCreators.h"

#include <QTest>

#include <OgreEntity.h>
#include <OgreMeshManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

namespace {

using Ogre::Vector3;

// The engine in a shown view, the current document, and captures counted as they begin.
class EnvCubeObjectGlTest : public SceneViewFixture
{
protected:
    // The document outlives a test, because TearDown clears it but leaves it current; it is
    // therefore created once and then reused. The creators are registered before addCube asks
    // ObjectBase3d::create for a cube's 3D object.
    void SetUp() override
    {
        SceneViewFixture::SetUp();
        if (!HomeDocument::current())
            HomeDocument::createCurrent();
        registerLightingObjects();
        // State 0 comes at the first face, so the count rises while five faces are still to be
        // drawn. The two flags are ORed over all live cubes and all captures of a test, so a
        // single sighting stays recorded. A cube has no probe box until it is first selected,
        // hence the null test.
        CubeMapCapture::captureStateChanged.connect([this](int state) {
            if (state != 0)
                return;
            ++captures;
            for (EnvCube3dObject* o : EnvCube3dObject::liveEnvCubes()) {
                sphereSeenInCapture |= o->sphereEntity()->isVisible();
                boxSeenInCapture |= o->probeBox() && o->probeBox()->isVisible();
            }
        });
        envCubeUpdated().connect([this](QString) { ++updates; });
    }
    void TearDown() override
    {
        // The order matters. Clearing the document and running the queue lets calls posted by the
        // ending cubes happen while the view still exists. The signals outlive the fixture and
        // their slots capture it, so a slot left connected would write into a destroyed object
        // during the next test.
        HomeDocument::current()->clear();
        DeferredCallQueue::run();
        CubeMapCapture::captureStateChanged.disconnectAll();
        envCubeUpdated().disconnectAll();
        SceneViewFixture::TearDown();
    }

    EnvCube3dObject* addCube(const Vector3& position, const Vector3& offset = Vector3::ZERO)
    {
        // The member holds the latest cube, so a test with several must copy it after each call.
        // Position and offset are written straight into the fields, which emits no signal; this
        // works because the 3D object is made afterwards and takes them up in initialise.
        cube = new HomeEnvCube;
        cube->setVisible(true, true);
        cube->classDefinition()->findField("position")->value<Vector3>(cube) = position;
        cube->classDefinition()->findField("viewOffset")->value<Vector3>(cube) = offset;
        HomeDocument::current()->addEntity(cube);
        auto* object = static_cast<EnvCube3dObject*>(ObjectBase3d::create(cube));
        object->initialise();
        return object;
    }
    // The ticks of one capture: a face each.
    static void captureTicks()
    {
        // Six runs complete a capture only when nothing holds it back; a frame due, a picture
        // decoding or sliced work makes a run pass without a face.
        for (int face = 0; face < 6; ++face)
            DeferredCallQueue::run();
    }
    static std::vector<float> box(EnvCube3dObject* o, const char* name) { return fragmentFloats(o->sphereMaterial(), name, 3); }
    static std::vector<float> floats(const Vector3& v) { return {v.x, v.y, v.z}; }
    static Ogre::TexturePtr envMap(EnvCube3dObject* o)
    {
        return firstPass(o->sphereMaterial())->getTextureUnitState("env_map")->_getTexturePtr();
    }

    HomeEnvCube* cube = nullptr;
    int captures = 0;
    int updates = 0;
    bool sphereSeenInCapture = false;
    bool boxSeenInCapture = false;
};

TEST_F(EnvCubeObjectGlTest, TheSphereSitsAtTheCapturePointAndShowsTheMapOnceItsSixFacesAreIn)
{
    EnvCube3dObject* object = addCube(Vector3(1, 2, 1.5f), Vector3(0.2f, 0, -0.3f));
    Ogre::Entity* sphere = object->sphereEntity();
    ASSERT_NE(sphere, nullptr);
    const Ogre::MeshPtr mesh = object->sphereMesh();
    EXPECT_EQ(mesh->sharedVertexData->vertexCount, 33u * 33u);
    // The mesh's bounds carry the engine's small padding.
    EXPECT_LT(mesh->getBounds().getMaximum().distance(Vector3(0.1f)), 0.005f);
    EXPECT_LT(mesh->getBounds().getMinimum().distance(Vector3(-0.1f)), 0.005f);
    EXPECT_EQ(sphere->getRenderQueueGroup(), 70);
    EXPECT_FALSE(sphere->getCastShadows());
    EXPECT_EQ(probeMask(object->sceneNode()), EnvCube3dObject::ProbeMask);
    // The sphere stands at position plus offset: 1 + 0.2 = 1.2 in x and 1.5 - 0.3 = 1.2 in z.
    EXPECT_EQ(object->sceneNode()->getPosition(), Vector3(1.2f, 2, 1.2f));
    // Each cube needs its own material, since the box and the map are set on it; the shared one
    // would show the last cube's values everywhere.
    EXPECT_NE(object->sphereMaterial()->getName(), "common/env_cube_display");
    EXPECT_EQ(box(object, "cubemapCenter"), floats(Vector3(1.2f, 2, 1.2f)));
    // The box is centred on the cube's position, not on the capture point. With the default size
    // of 3 its lower corner is (1 - 1.5, 2 - 1.5, 1.5 - 1.5) = (-0.5, 0.5, 0).
    EXPECT_EQ(box(object, "boxMin"), floats(Vector3(-0.5f, 0.5f, 0)));

    EXPECT_FALSE(object->cubeTexture());
    EXPECT_EQ(captures, 0);
    // A face a tick: the sphere shows the map once its six faces are in.
    DeferredCallQueue::run();
    // The texture exists from the first face on, so cubeTexture() alone does not tell that a map
    // is complete. Completion shows in the material's env_map unit.
    ASSERT_TRUE(object->cubeTexture());
    EXPECT_EQ(captures, 1);
    // One face is already drawn. The check comes before each run, so the last one looks at the
    // state after five faces, and the fifth run draws the sixth.
    for (int face = 1; face < 6; ++face) {
        EXPECT_NE(envMap(object), object->cubeTexture()) << "after face " << face;
        DeferredCallQueue::run();
    }
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(envMap(object), object->cubeTexture());
    EXPECT_EQ(EnvCube3dObject::cubeTextureOf(cube->guid()), object->cubeTexture());
    EXPECT_FALSE(sphereSeenInCapture);
    EXPECT_TRUE(sphere->isVisible()) << "shown again after the capture";
    DeferredCallQueue::run();
    EXPECT_EQ(captures, 1) << "nothing more without an edit";
}

// A face costs about what a frame costs: the two never share a tick. A face waits while a frame
// is due, and a tick that drew a face leaves the frame to the next.
TEST_F(EnvCubeObjectGlTest, AFaceAndAFrameNeverShareATick)
{
    RenderEngine* engine = RenderEngine::existing();
    ASSERT_NE(engine, nullptr);
    struct FrameCount {
        int frames = 0;
        void onFrame(float) { ++frames; }
    } count;
    RenderEngine::frameSignal.connect(&count, &FrameCount::onFrame);
    const int& frames = count.frames;
    EnvCube3dObject* object = addCube(Vector3(1, 2, 1.5f));
    // As the 3D view shown in the program.
    engine->setEnabled(true);
    engine->frameStep(); // the pacer's first tick only reads the clock
    // The request alone is not enough: the 50 ms let the pacer's clock move on, so that the frame
    // counts as due when the queue runs.
    const auto tickWithAFrameDue = [&] {
        RenderEngine::requestFrame();
        QTest::qSleep(50);
        DeferredCallQueue::run();
    };

    tickWithAFrameDue();
    EXPECT_EQ(captures, 0) << "a face went before the frame due";
    engine->frameStep();
    EXPECT_EQ(frames, 1);

    DeferredCallQueue::run();
    EXPECT_EQ(captures, 1) << "no frame due, yet no face";
    ASSERT_TRUE(object->cubeTexture());
    // The run above drew a face and no frameStep has followed, so the next one still belongs to
    // that tick and must skip its frame. The request is kept, and the second frameStep draws it.
    RenderEngine::requestFrame();
    QTest::qSleep(50);
    engine->frameStep();
    EXPECT_EQ(frames, 1) << "a frame in the tick that drew a face";
    engine->frameStep();
    EXPECT_EQ(frames, 2) << "the frame did not come on the next tick";

    // Ticks that each find a frame due alternate: the capture still ends, and the view still
    // draws between its faces.
    const int before = frames;
    // The limit of 40 keeps a stalled capture from hanging the test. Five faces are left here, and
    // each needs a tick of its own beside the frames.
    for (int tick = 0; tick < 40 && EnvCubeCaptures::queued() > 0; ++tick) {
        tickWithAFrameDue();
        engine->frameStep();
    }
    EXPECT_EQ(EnvCubeCaptures::queued(), 0u);
    EXPECT_GE(frames - before, 4) << "the frames stopped for the faces";
    EXPECT_EQ(envMap(object), object->cubeTexture());
    // The counter is a local object and the signal is not, so a slot left behind would call into a
    // dead stack frame.
    RenderEngine::frameSignal.disconnect(&count, &FrameCount::onFrame);
    engine->setEnabled(false);
}

// A capture keeps what it saw: a cube asked for while a picture of the design decodes is
// captured once the picture has arrived, not before.
TEST_F(EnvCubeObjectGlTest, ACaptureWaitsForThePicturesStillDecoding)
{
    const QString picture = "embed:" + EmbedFileManager::instance().addFile(quarteredPng(1024, 1024), "png");
    // The first load returns false and starts the decode. The assertion after it secures the
    // premise: with the picture already there, the wait below would prove nothing.
    EXPECT_FALSE(loadEngineTexture(picture));
    ASSERT_TRUE(engineTextureDecoding(picture));
    EnvCube3dObject* object = addCube(Vector3(1, 2, 1.5f));
    for (int tick = 0; tick < 3; ++tick)
        DeferredCallQueue::run();
    EXPECT_EQ(captures, 0);
    EXPECT_FALSE(object->cubeTexture());
    // The decode is completed here and now instead of over some ticks, so the very next run can
    // draw the first face.
    TextureDecodes::installed()->finish();
    DeferredCallQueue::run();
    EXPECT_EQ(captures, 1);
    EXPECT_TRUE(object->cubeTexture());
}

// Nor while work goes on a slice a tick: a design's cubes come before the walls they face,
// and a cube captured in the middle of the build would never show the walls built after it.
TEST_F(EnvCubeObjectGlTest, ACaptureWaitsForTheWorkDoneASliceATick)
{
    // doUnit returns true while there is more to do, so the job lasts until the test sets the
    // flag. It is a local object and has to end before the test returns, which the isWorking check
    // confirms.
    struct Work : TickSlices::Job {
        Work() : TickSlices::Job("test work") {}
        bool doUnit() override { return !over; }
        bool over = false;
    } work;
    work.start();
    EnvCube3dObject* object = addCube(Vector3(1, 2, 1.5f));
    for (int tick = 0; tick < 3; ++tick)
        DeferredCallQueue::run();
    EXPECT_EQ(captures, 0);
    EXPECT_FALSE(object->cubeTexture());
    work.over = true;
    // This run lets the job see the flag and end; the six runs of the capture are counted after
    // it.
    DeferredCallQueue::run();
    captureTicks();
    EXPECT_FALSE(TickSlices::isWorking());
    EXPECT_EQ(captures, 1);
    EXPECT_TRUE(object->cubeTexture());
}

TEST_F(EnvCubeObjectGlTest, ADragMovesSphereAndBoxAtEveryStepButCapturesOnceAtItsEnd)
{
    EnvCube3dObject* object = addCube(Vector3::ZERO);
    captureTicks();
    const Ogre::TexturePtr texture = object->cubeTexture();
    // The capture asked for at building is done by now. Zeroing the counts leaves only what the
    // drag causes.
    captures = updates = 0;
    for (int i = 1; i <= 20; ++i) {
        const Vector3 p(0.1f * i, -0.05f * i, 1.0f);
        // Sphere and box follow at once, before the queue runs. At the last step p is (2, -1, 1),
        // which puts boxMax at (3.5, 0.5, 2.5).
        cube->setPosition3d(p);
        EXPECT_EQ(object->sceneNode()->getPosition(), p);
        EXPECT_EQ(box(object, "aabbCenter"), floats(p));
        EXPECT_EQ(box(object, "boxMax"), floats(p + Vector3(1.5f)));
        DeferredCallQueue::run();
    }
    EXPECT_EQ(captures, 0);
    cube->moveFinished();
    captureTicks();
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(object->cubeTexture(), texture) << "later captures reuse the texture";
    // A capture into the texture the cube already has announces nothing, unlike the first one.
    EXPECT_EQ(updates, 0);

    cube->setPositionAndScale(cube->position3d(), Vector3(2, 4, 3));
    // Half of the scale (2, 4, 3) is (1, 2, 1.5), so from (2, -1, 1) the lower corner becomes (1,
    // -3, -0.5).
    EXPECT_EQ(box(object, "boxMin"), floats(cube->position3d() - Vector3(1, 2, 1.5f)));
    cube->resizeFinished();
    captureTicks();
    EXPECT_EQ(captures, 2);
}

TEST_F(EnvCubeObjectGlTest, SelectionShowsTheScaledProbeBoxWhichStaysWhenOnlyTheCapturePointMoves)
{
    EnvCube3dObject* object = addCube(Vector3(1, 1, 1));
    cube->setPositionAndScale(Vector3(1, 1, 1), Vector3(2, 3, 4));
    // The line objects are made at the first selection, and deselecting hides them without ending
    // them.
    EXPECT_EQ(object->probeBox(), nullptr);
    object->setSelected(true);
    LineObject* edges = object->probeBox();
    LineObject* marks = object->faceMarks();
    ASSERT_NE(edges, nullptr);
    ASSERT_NE(marks, nullptr);
    // Twelve edges with two ends each give 24 indices.
    EXPECT_EQ(edges->indexCount(), 24u);
    EXPECT_EQ(marks->points().size(), 120u);
    EXPECT_EQ(edges->entity()->getRenderQueueGroup(), 80);
    for (LineObject* lines : {edges, marks}) {
        EXPECT_TRUE(lines->isVisible());
        EXPECT_EQ(lines->sceneNode()->getPosition(), Vector3(1, 1, 1));
        // The lines are built for a unit box and sized by their node's scale, so a resize needs no
        // new points.
        EXPECT_EQ(lines->sceneNode()->getScale(), Vector3(2, 3, 4));
    }
    // Every mark lies on a face of the unit box, within 0.15 of the face's centre.
    for (const Vector3& p : marks->points()) {
        const Vector3 a(std::abs(p.x), std::abs(p.y), std::abs(p.z));
        EXPECT_FLOAT_EQ(std::max({a.x, a.y, a.z}), 0.5f);
        // The largest coordinate is the 0.5 of the face itself, so taking it off leaves the sum of
        // the two offsets along the face. For (0.5, 0.15, 0.15) that is 0.8 - 0.5 = 0.3, the most
        // allowed.
        EXPECT_LE(a.x + a.y + a.z - 0.5f, 0.3f + 1e-6f);
    }

    // Moving the capture point takes the sphere along but must leave the box, which belongs to the
    // cube's position.
    cube->viewPositionMove.setPosition3d(Vector3(1.5f, 0.5f, 2));
    cube->viewPositionMove.moveFinished();
    EXPECT_EQ(object->sceneNode()->getPosition(), Vector3(1.5f, 0.5f, 2));
    EXPECT_EQ(edges->sceneNode()->getPosition(), Vector3(1, 1, 1));
    captureTicks();
    EXPECT_FALSE(boxSeenInCapture) << "the edges hide while the cube is captured";
    EXPECT_TRUE(edges->isVisible());
    EXPECT_EQ(captures, 1) << "the capture asked for at building had not run: it takes the moved point";
    EXPECT_EQ(CubeMapCapture::instance()->lastPosition(), Vector3(1.5f, 0.5f, 2));
    // A further run shows that the request from building and the one from moveFinished became one
    // capture, with no second one left waiting.
    DeferredCallQueue::run();
    EXPECT_EQ(captures, 1);

    object->setSelected(false);
    EXPECT_FALSE(edges->isVisible());
    EXPECT_FALSE(marks->isVisible());
}

TEST_F(EnvCubeObjectGlTest, AnEndedCubeCapturesNothingAndNewLeavesNoneOfItsResources)
{
    EnvCube3dObject* object = addCube(Vector3::ZERO);
    captureTicks();
    // The names are copied now, because the objects that hold the resources are gone when they are
    // looked up again.
    const std::string texture = object->cubeTexture()->getName();
    const std::string mesh = object->sphereMesh()->getName();
    const std::string material = object->sphereMaterial()->getName();
    EnvCube3dObject* second = addCube(Vector3(3, 0, 0));
    (void)second;
    // The first cube is captured and the second still waits, so destroying the second must take
    // its request out of the queue.
    captures = 0;
    cube->destroy();
    DeferredCallQueue::run();
    EXPECT_EQ(captures, 0) << "the capture posted for the ended cube must not run";

    HomeDocument::current()->clear();
    DeferredCallQueue::run();
    EXPECT_FALSE(Ogre::TextureManager::getSingleton().resourceExists(texture));
    EXPECT_FALSE(Ogre::MeshManager::getSingleton().resourceExists(mesh));
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists(material));
    // rfind with position 0 tests for a prefix: it gives 0 when the name starts with it and npos
    // otherwise.
    for (auto& [handle, resource] : Ogre::TextureManager::getSingleton().getResourceIterator())
        EXPECT_NE(resource->getName().rfind("cube_map_", 0), 0u) << resource->getName();
}

size_t cubeMapsMade()
{
    size_t maps = 0;
    for (const auto& named : Ogre::TextureManager::getSingleton().getResourceIterator())
        maps += named.second->getName().rfind("cube_map_", 0) == 0;
    return maps;
}

// Many cubes never block the GUI thread with all their captures at once, nor hold a map each:
// one capture after another, a face a tick, at most the bound of maps, and a cube that ends gives its map to the
// first that waits.
TEST_F(EnvCubeObjectGlTest, ManyCubesCaptureOneATickAndOnlyTheBoundHoldMaps)
{
    const size_t bound = EnvCubeCaptures::MaxCubeMaps;
    std::vector<EnvCube3dObject*> objects;
    std::vector<HomeEnvCube*> cubes;
    // Three cubes more than the bound leave three waiting. They stand in rows of eight, so number
    // 9 is at (1, 1, 1).
    for (size_t i = 0; i < bound + 3; ++i) {
        objects.push_back(addCube(Vector3(float(i % 8), float(i / 8), 1)));
        cubes.push_back(cube);
    }
    EXPECT_EQ(objects.front()->sphereMesh(), objects.back()->sphereMesh()) << "one sphere mesh for all";
    // Checking the count after every six runs proves that captures go one after another; two at
    // once would raise it too early.
    for (size_t capture = 1; capture <= bound; ++capture) {
        captureTicks();
        ASSERT_EQ(captures, int(capture));
    }
    DeferredCallQueue::run();
    DeferredCallQueue::run();
    EXPECT_EQ(captures, int(bound));
    EXPECT_EQ(cubeMapsMade(), bound);
    EXPECT_EQ(EnvCubeCaptures::mapsHeld(), bound);
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(bool(objects[i]->cubeTexture()), i < bound) << i;
    EXPECT_FALSE(EnvCube3dObject::cubeTextureOf(cubes[bound]->guid()));

    // Edits of a cube that waits do not make it a map.
    cubes[bound + 1]->moveFinished();
    DeferredCallQueue::run();
    EXPECT_EQ(captures, int(bound));

    // Cube 2 holds a map, so its end frees one. Requests are served in the order of asking, which
    // makes cubes[bound] next, although the cube after it was edited since.
    cubes[2]->destroy();
    DeferredCallQueue::run();
    // Two runs are enough, because both the count and the texture appear with a capture's first
    // face.
    DeferredCallQueue::run();
    EXPECT_EQ(captures, int(bound) + 1);
    EXPECT_TRUE(objects[bound]->cubeTexture()) << "the first waiting cube";
    EXPECT_EQ(EnvCube3dObject::cubeTextureOf(cubes[bound]->guid()), objects[bound]->cubeTexture());
    EXPECT_FALSE(objects[bound + 1]->cubeTexture());
    EXPECT_EQ(cubeMapsMade(), bound);
}

} // namespace
