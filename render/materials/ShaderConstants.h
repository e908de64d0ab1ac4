#pragma once

#include <OgreGpuProgramParams.h>
#include <OgreMatrix4.h>

// Our textures hold their rows top first, as the cube lookup and the shadow lookups read
// them; a projection drawn into one by hand has its row 1 negated.
inline Ogre::Matrix4 textureRowsTopFirst(Ogre::Matrix4 projection)
{
    for (int column = 0; column < 4; ++column)
        projection[1][column] = -projection[1][column];
    return projection;
}

// Programs drop constants they do not use: a value only some variants read is set where the
// program declares it.
template<class Value>
void setIfDeclared(const Ogre::GpuProgramParametersSharedPtr& params, const char* name, const Value& value)
{
    if (params && params->_findNamedConstantDefinition(name))
        params->setNamedConstant(name, value);
}
