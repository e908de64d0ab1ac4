/*
 * Takes each element's offset from the struct itself, so a field that moves there takes its
 * element along; types and float counts must be matched by hand.
 */
#include "render/meshes/MeshVertexLayout.h"

#include <OgreHardwareVertexBuffer.h>

#include <cstddef>

void declareMeshVertex(Ogre::VertexDeclaration& declaration)
{
    declaration.addElement(0, offsetof(MeshVertex, position), Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    declaration.addElement(0, offsetof(MeshVertex, normal), Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    declaration.addElement(0, offsetof(MeshVertex, uv), Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES);
    declaration.addElement(0, offsetof(MeshVertex, tangent), Ogre::VET_FLOAT3, Ogre::VES_TANGENT);
}
