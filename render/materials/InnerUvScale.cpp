/*
 * Stores a tiling on a renderable and binds a vertex program constant to it, both through one
 * custom parameter index.
 */
#include "render/materials/InnerUvScale.h"

#include <OgreGpuProgramParams.h>
#include <OgrePass.h>
#include <OgreRenderable.h>

void setInnerUvScale(Ogre::Renderable* renderable, const Ogre::Vector2& scale)
{
    // Custom parameters are four floats, so a scale of (2, 3) is stored as (2, 3, 0, 0).
    renderable->setCustomParameter(InnerUvScaleParameter, Ogre::Vector4(scale.x, scale.y, 0, 0));
}

void readInnerUvScalePerRenderable(Ogre::Pass* pass)
{
    if (!pass || !pass->hasVertexProgram())
        return;
    const Ogre::GpuProgramParametersSharedPtr params = pass->getVertexProgramParameters();
    if (params->_findNamedConstantDefinition("innerUvScale", false))
        params->setNamedAutoConstant("innerUvScale", Ogre::GpuProgramParameters::ACT_CUSTOM, InnerUvScaleParameter);
}
