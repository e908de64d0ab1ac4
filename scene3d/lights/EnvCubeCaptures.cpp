#include "scene3d/lights/EnvCubeCaptures.h"

#include "foundation/DeferredCallQueue.h"
#include "foundation/Log.h"
#include "foundation/TickSlices.h"
#include "foundation/WeakRef.h"
#include "render/engine/CubeMapCapture.h"
#include "render/engine/RenderEngine.h"
#include "render/materials/TextureDecodes.h"
#include "scene3d/lights/EnvCube3dObject.h"

#include <deque>

namespace {

struct Queue {
    std::deque<WeakRef<EnvCube3dObject>> cubes;
    bool posted = false;
    bool leftTickToFrame = false;
    std::size_t mapsHeld = 0;
};

Queue& queue()
{
    static Queue instance;
    return instance;
}

void runOne();

void postRun()
{
    Queue& q = queue();
    if (q.posted || q.cubes.empty())
        return;
    q.posted = true;
    DeferredCallQueue::post(runOne);
}

// Captures the first queued cube that may hold a map; those that may not wait for one.
void runOne()
{
    Queue& q = queue();
    q.posted = false;
    // A capture keeps what it saw: it waits until the design's pictures have arrived and the
    // work done a slice a tick is over (a design's cubes come before the walls they face, and
    // a face in the tick of a slice would make one long step of the two).
    const TextureDecodes* decodes = TextureDecodes::installed();
    if (TickSlices::isWorking() || (decodes && decodes->anyUnderWay())) {
        postRun();
        return;
    }
    // A face costs about what a frame costs: a frame that is due has the tick to itself, and
    // the next tick is the face's, however often frames are due.
    const RenderEngine* engine = RenderEngine::existing();
    if (!q.leftTickToFrame && engine && engine->frameDue()) {
        q.leftTickToFrame = true;
        postRun();
        return;
    }
    q.leftTickToFrame = false;
    std::size_t refused = 0;
    while (!q.cubes.empty()) {
        EnvCube3dObject* cube = q.cubes.front().get();
        q.cubes.pop_front();
        if (!cube) {
            // A cube that ended half captured ends its capture.
            if (CubeMapCapture* capturer = CubeMapCapture::existing())
                capturer->abandon();
            continue;
        }
        cube->setCaptureQueued(false);
        if (!cube->cubeTexture() && q.mapsHeld >= EnvCubeCaptures::MaxCubeMaps) {
            cube->setWaitingForMap(true);
            ++refused;
            continue;
        }
        // A face a tick; the cube keeps its place at the head until its capture is whole.
        if (!cube->captureNextFace()) {
            cube->setCaptureQueued(true);
            q.cubes.emplace_front(cube);
        }
        break;
    }
    if (refused > 0)
        writeLog("reflection cubes: %zu wait for a cube map, %zu cubes hold one each", refused, q.mapsHeld);
    postRun();
}

} // namespace

namespace EnvCubeCaptures {

void request(EnvCube3dObject* cube)
{
    if (cube->isCaptureQueued())
        return;
    cube->setCaptureQueued(true);
    cube->setWaitingForMap(false);
    queue().cubes.emplace_back(cube);
    postRun();
}

void mapTaken()
{
    ++queue().mapsHeld;
}

void mapReleased()
{
    --queue().mapsHeld;
    // Not now: the cube that ends is still in the registry.
    DeferredCallQueue::post([] {
        for (EnvCube3dObject* cube : EnvCube3dObject::liveEnvCubes()) {
            if (cube->isWaitingForMap()) {
                request(cube);
                return;
            }
        }
    });
}

std::size_t mapsHeld()
{
    return queue().mapsHeld;
}

std::size_t queued()
{
    return queue().cubes.size();
}

} // namespace EnvCubeCaptures
