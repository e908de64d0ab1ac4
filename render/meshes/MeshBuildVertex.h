#pragma once

#include <OgreVector.h>

#include <cstdint>
#include <vector>

// One vertex of a generated gizmo mesh, exactly as it is uploaded: 40 bytes, the colour a
// 32-bit word 0xAARRGGBB (bytes blue, green, red, alpha), which our GLSL reads so.
struct MeshBuildVertex
{
    Ogre::Vector3 position;
    Ogre::Vector3 normal;
    // No builder fills it and no program reads it; it keeps the layout of the other meshes.
    Ogre::Vector3 tangent = Ogre::Vector3::ZERO;
    uint32_t colour = 0xFFFFFFFFu;
};
static_assert(sizeof(MeshBuildVertex) == 40, "gizmo vertices are uploaded as they are");

// Bytes are the truncated value times 255; values outside 0..1 are clamped first.
uint32_t packGizmoColour(float r, float g, float b, float a);

// Builders make white meshes; the visible colour comes from the entity.
void setAllVertexColours(std::vector<MeshBuildVertex>& vertices, uint32_t colour);
