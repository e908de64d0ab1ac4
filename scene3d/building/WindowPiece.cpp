/*
 * Assembles one sash from a bar frame and a pane of strips under a common node. The owner sets the
 * frame's sizes and then calls layout(), which updates the bars and fits the pane to them by
 * scaling glassRoot alone.
 */
#include "scene3d/building/WindowPiece.h"

#include "render/scene/EngineGuard.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/building/BorderFrame.h"
#include "scene3d/scene/ProceduralFaces.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {

// A strip 0.1 wide and 1 high in the x-z plane facing +y; ten side by side make a unit pane.
void glassStrip(std::vector<MeshVertex>& vertices, std::vector<std::uint16_t>& indices)
{
    // The texture's u runs from 0 to 1 within a strip, so the image repeats on each of the ten.
    const FaceCorner corners[4] = {{{0, 0, 0}, {0, 0}}, {{0.1f, 0, 0}, {1, 0}}, {{0, 0, 1}, {0, 1}}, {{0.1f, 0, 1}, {1, 1}}};
    appendFace(vertices, indices, corners, Ogre::Vector3::UNIT_Y);
}

} // namespace

WindowPiece::WindowPiece(SceneContainerNode* parent, const Ogre::MaterialPtr& frameMaterial)
    : SceneContainerNode(parent)
{
    frame = new BorderFrame(this, frameMaterial);
    glassRoot = sceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    const Ogre::MeshPtr mesh = sharedProceduralMesh(GlassMeshName, glassStrip);
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    for (int i = 0; i < StripCount; ++i) {
        glass[i] = scene->createEntity(mesh);
        glass[i]->setMaterialName("window_glass");
        glassRoot->createChildSceneNode(Ogre::Vector3(0.1f * i, 0, 0), Ogre::Quaternion::IDENTITY)->attachObject(glass[i]);
    }
}

// The scene manager created the strips and has to destroy them, each detached from its node first.
// The shared mesh stays for other sashes.
WindowPiece::~WindowPiece()
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    for (Ogre::Entity* strip : glass) {
        strip->detachFromParent();
        scene->destroyEntity(strip);
    }
    frame->destroy();
}

void WindowPiece::layout()
{
    frame->update();
    // The unit pane takes the frame's size through the scale: at width 0.5 each strip becomes 0.05
    // wide, and so does the step between strips.
    setNodeScale(glassRoot, {frame->outerSize.x, 1.0f, frame->outerSize.y});
    setNodePosition(glassRoot, {0, frame->barSize.x * 0.5f, 0});
}
