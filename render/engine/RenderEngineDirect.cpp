/*
 * Draws a single entity at once through the render system, past the scene's queues, and hands the
 * highlighted and outlined entities to the compositor. drawEntityDirect renders into whichever
 * viewport is current, so bindTextureViewport or its like has to come first. The two setters keep
 * the selection in the engine and copy it to the compositor when there is one.
 */
#include "render/engine/DeferringPostEffect.h"
#include "render/engine/RenderEngine.h"

#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgrePass.h>
#include <OgreRenderSystem.h>
#include <OgreRenderTexture.h>
#include <OgreRoot.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

// Takes only the first sub-entity and the first pass of its first technique. Program parameters
// are bound as they stand, with no automatic values worked out here, so whatever the programs read
// must already be set.
void RenderEngine::drawEntityDirect(Ogre::Entity* entity)
{
    Ogre::RenderSystem* system = Ogre::Root::getSingleton().getRenderSystem();
    Ogre::SubEntity* sub = entity->getSubEntity(0);
    Ogre::Pass* pass = sub->getMaterial()->getTechnique(0)->getPass(0);
    // Neither tested nor written, depth left in the target cannot hide any of the drawing.
    system->_setDepthBufferParams(false, false, Ogre::CMPF_ALWAYS_PASS);
    system->_setCullingMode(pass->getCullingMode());
    system->setColourBlendState(pass->getBlendState());
    system->bindGpuProgram(pass->getVertexProgram()->_getBindingDelegate());
    system->bindGpuProgram(pass->getFragmentProgram()->_getBindingDelegate());
    system->bindGpuProgramParameters(Ogre::GPT_VERTEX_PROGRAM, pass->getVertexProgramParameters(), 0xFFFF);
    system->bindGpuProgramParameters(Ogre::GPT_FRAGMENT_PROGRAM, pass->getFragmentProgramParameters(), 0xFFFF);
    for (unsigned short i = 0; i < pass->getNumTextureUnitStates(); ++i)
        system->_setTextureUnitSettings(i, *pass->getTextureUnitState(i));
    Ogre::RenderOperation operation;
    sub->getRenderOperation(operation);
    system->_render(operation);
}

// The texture must be a render target that already has a viewport, since viewport 0 is taken
// without a look.
void RenderEngine::bindTextureViewport(const Ogre::TexturePtr& texture)
{
    Ogre::RenderTarget* target = texture->getBuffer()->getRenderTarget();
    Ogre::Root::getSingleton().getRenderSystem()->_setViewport(target->getViewport(0));
}

void RenderEngine::setHighlightTargets(const std::vector<Ogre::Entity*>& entities, Ogre::SubEntity* hover)
{
    // The pointer's every move sets the highlight again, mostly as it was.
    if (entities != m_highlightList || hover != m_hoverPart)
        m_frameWanted = true;
    m_highlightList = entities;
    m_hoverPart = hover;
    // Frames drawn forward have no compositor: the selection is kept, just not drawn.
    if (m_postEffect) {
        m_postEffect->highlightList = entities;
        m_postEffect->hoverSubEntity = hover;
    }
}

void RenderEngine::setSelectionOutline(const std::vector<Ogre::Entity*>& entities, Ogre::SceneNode* node)
{
    // Asks for a frame even when the outline stays as it was, unlike setHighlightTargets.
    m_frameWanted = true;
    m_outlineList = entities;
    m_outlineNode = node;
    if (m_postEffect) {
        m_postEffect->outlineList = entities;
        m_postEffect->outlineNode = node;
    }
}
