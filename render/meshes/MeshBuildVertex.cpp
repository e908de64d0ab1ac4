/*
 * Packs float colours into vertex colour words and sets one word over a whole list: opaque red
 * becomes 0xFFFF0000, and 0.5 becomes the byte 127.
 */
#include "render/meshes/MeshBuildVertex.h"

#include <algorithm>

namespace {
uint32_t colourByte(float value)
{
    return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}
} // namespace

uint32_t packGizmoColour(float r, float g, float b, float a)
{
    return colourByte(b) | (colourByte(g) << 8) | (colourByte(r) << 16) | (colourByte(a) << 24);
}

void setAllVertexColours(std::vector<MeshBuildVertex>& vertices, uint32_t colour)
{
    for (MeshBuildVertex& vertex : vertices)
        vertex.colour = colour;
}
