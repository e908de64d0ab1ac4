/*
 * Sets one pass's state up front and then issues many draws without the scene manager touching it.
 * Constructor and destructor bracket the suppression of state changes and the listener
 * registration; in between, a draw comes back through notifyRenderSingleObject, which brings
 * constants and culling up to date for that renderable.
 */
#include "render/scene/OnePassDraws.h"

#include <OgreAutoParamDataSource.h>
#include <OgrePass.h>
#include <OgreRenderSystem.h>
#include <OgreSceneManager.h>

OnePassDraws::OnePassDraws(Ogre::SceneManager* scene, Ogre::Pass* pass)
    : m_scene(scene)
    , m_pass(pass)
    , m_wasSuppressed(scene->_areRenderStateChangesSuppressed())
{
    // The first flag sets the pass even while changes are suppressed, which restate depends on;
    // the second rules out a shadow pass in its place.
    m_scene->_setPass(m_pass, true, false);
    m_scene->_suppressRenderStateChanges(true);
    m_scene->addRenderObjectListener(this);
}

OnePassDraws::~OnePassDraws()
{
    m_scene->removeRenderObjectListener(this);
    // An outer suppression stays in force, since the earlier value is put back instead of false.
    m_scene->_suppressRenderStateChanges(m_wasSuppressed);
}

void OnePassDraws::restate()
{
    m_scene->_setPass(m_pass, true, false);
}

void OnePassDraws::draw(Ogre::Renderable* renderable)
{
    m_scene->_injectRenderWithPass(m_pass, renderable, false);
}

void OnePassDraws::notifyRenderSingleObject(Ogre::Renderable*, const Ogre::Pass* pass,
                                            const Ogre::AutoParamDataSource* source, const Ogre::LightList*,
                                            bool suppressRenderStateChanges)
{
    if (!suppressRenderStateChanges || pass != m_pass)
        return;
    Ogre::RenderSystem* system = m_scene->getDestinationRenderSystem();
    // The caller may have written any constant since the last draw; the auto-parameters
    // follow the renderable the source now holds.
    pass->_updateAutoParams(source, Ogre::GPV_ALL);
    for (int type = 0; type < Ogre::GPT_COUNT; ++type) {
        const auto programType = static_cast<Ogre::GpuProgramType>(type);
        if (pass->hasGpuProgram(programType))
            system->bindGpuProgramParameters(programType, pass->getGpuProgramParameters(programType), Ogre::GPV_ALL);
    }
    if (!m_scene->getFlipCullingOnNegativeScale())
        return;
    // Starting from the pass's own mode at each draw keeps a mirrored renderable from reversing
    // the next one; CULL_NONE stays as it is.
    Ogre::CullingMode culling = pass->getCullingMode();
    if (source->getWorldMatrix().linear().hasNegativeScale()) {
        if (culling == Ogre::CULL_CLOCKWISE)
            culling = Ogre::CULL_ANTICLOCKWISE;
        else if (culling == Ogre::CULL_ANTICLOCKWISE)
            culling = Ogre::CULL_CLOCKWISE;
    }
    if (culling != system->_getCullingMode())
        system->_setCullingMode(culling);
}
