/*
 * Reads and writes named float constants of a pass's vertex and fragment programs. The public
 * functions first check that the pass and the program exist, then hand the program's parameters to
 * one shared reader or writer, which looks the name up. What is missing ends as false, null or an
 * empty optional. The projection box is written through the same fragment setter.
 */
#include "scene3d/materials/PassConstants.h"

#include <OgreGpuProgramParams.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

Ogre::Pass* firstPass(const Ogre::MaterialPtr& material)
{
    // A null result can go straight into the functions below, which test the pass first.
    if (!material || material->getNumTechniques() == 0)
        return nullptr;
    Ogre::Technique* technique = material->getTechnique(0);
    return technique->getNumPasses() ? technique->getPass(0) : nullptr;
}

namespace {

const Ogre::GpuConstantDefinition* definition(const Ogre::GpuProgramParametersSharedPtr& params,
                                              const std::string& name)
{
    // The false keeps the engine from throwing on an unknown name; it returns null instead.
    return params ? params->_findNamedConstantDefinition(name, false) : nullptr;
}

bool writeConstant(const Ogre::GpuProgramParametersSharedPtr& params, const std::string& name, const float* values,
                   size_t count)
{
    const Ogre::GpuConstantDefinition* def = definition(params, name);
    // The values are copied as raw floats, so a constant of another type is refused.
    if (!def || !def->isFloat())
        return false;
    // Cut to the constant's own size, so a longer input cannot run into the constants stored after
    // it: four values for a constant of two floats write the first two.
    params->_writeRawConstants(def->physicalIndex, values, std::min<size_t>(count, def->elementSize * def->arraySize));
    return true;
}

std::optional<std::vector<float>> readConstant(const Ogre::GpuProgramParametersSharedPtr& params,
                                               const std::string& name, size_t count)
{
    const Ogre::GpuConstantDefinition* def = definition(params, name);
    if (!def || !def->isFloat())
        return std::nullopt;
    const float* values = params->getFloatPointer(def->physicalIndex);
    // The result has `count` elements even when the constant is shorter: asking four of a
    // two-float constant gives its two values and two zeros.
    std::vector<float> out(count, 0.0f);
    for (size_t i = 0; i < std::min<size_t>(count, def->elementSize * def->arraySize); ++i)
        out[i] = values[i];
    return out;
}

} // namespace

bool setVertexConstant(Ogre::Pass* pass, const std::string& name, const float* values, size_t count)
{
    return pass && pass->hasVertexProgram() && writeConstant(pass->getVertexProgramParameters(), name, values, count);
}

bool setFragmentConstant(Ogre::Pass* pass, const std::string& name, const float* values, size_t count)
{
    return pass && pass->hasFragmentProgram()
           && writeConstant(pass->getFragmentProgramParameters(), name, values, count);
}

std::optional<std::vector<float>> vertexConstant(Ogre::Pass* pass, const std::string& name, size_t count)
{
    if (!pass || !pass->hasVertexProgram())
        return std::nullopt;
    return readConstant(pass->getVertexProgramParameters(), name, count);
}

std::optional<std::vector<float>> fragmentConstant(Ogre::Pass* pass, const std::string& name, size_t count)
{
    if (!pass || !pass->hasFragmentProgram())
        return std::nullopt;
    return readConstant(pass->getFragmentProgramParameters(), name, count);
}

Ogre::TextureUnitState* textureUnit(Ogre::Pass* pass, const std::string& name)
{
    return pass ? pass->getTextureUnitState(name) : nullptr;
}

void writeProjectionBox(Ogre::Pass* pass, const Ogre::Vector3& centre, const Ogre::Vector3& capture,
                        const Ogre::Vector3& half)
{
    setFragmentConstant(pass, "aabbCenter", centre.ptr(), 3);
    setFragmentConstant(pass, "cubemapCenter", capture.ptr(), 3);
    // The temporary vector lives until the call returns, so its pointer is valid throughout the
    // write.
    setFragmentConstant(pass, "boxMin", (centre - half).ptr(), 3);
    setFragmentConstant(pass, "boxMax", (centre + half).ptr(), 3);
}

void writeUnboundedProjectionBox(Ogre::Pass* pass)
{
    // With this half-size the corners are -5000 and 5000 on each axis.
    writeProjectionBox(pass, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3(5000.0f));
}
