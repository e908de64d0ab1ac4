#pragma once

#include <OgreRenderObjectListener.h>

namespace Ogre {
class Pass;
class Renderable;
class SceneManager;
} // namespace Ogre

// Draws many renderables with one pass whose render state is set once, not once per
// renderable as the scene manager's own draw does. Setting a pass of two texture units
// switches the driver's active unit twice, and the GL takes each switch as a change of the
// textures: a software rasterizer then stores its whole shading state again for every draw
// (a third of the frame of a design of 37,000 walls). Each renderable still gets the scene's
// auto-parameters for its own placement, all the pass's constants as they stand at its draw,
// and its culling turned round when its placement mirrors it.
//
// While it lives the scene manager changes no render state of its own; it must not outlive
// the render-queue hook it is made in.
class OnePassDraws : private Ogre::RenderObjectListener {
public:
    OnePassDraws(Ogre::SceneManager* scene, Ogre::Pass* pass);
    ~OnePassDraws() override;
    OnePassDraws(const OnePassDraws&) = delete;
    OnePassDraws& operator=(const OnePassDraws&) = delete;

    // Sets the pass's state again, after its textures changed.
    void restate();
    void draw(Ogre::Renderable* renderable);

private:
    void notifyRenderSingleObject(Ogre::Renderable* renderable, const Ogre::Pass* pass,
                                  const Ogre::AutoParamDataSource* source, const Ogre::LightList* lights,
                                  bool suppressRenderStateChanges) override;

    Ogre::SceneManager* m_scene;
    Ogre::Pass* m_pass;
    bool m_wasSuppressed;
};
