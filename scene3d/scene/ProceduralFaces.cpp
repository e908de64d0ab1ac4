/*
 * Turns quad faces into vertex and index lists, from which a mesh is built once per name.
 */
#include "scene3d/scene/ProceduralFaces.h"

#include "scene3d/scene/SceneContainerNode.h"

#include <OgreMeshManager.h>

void appendFace(std::vector<MeshVertex>& vertices, std::vector<std::uint16_t>& indices, const FaceCorner (&c)[4],
                const Ogre::Vector3& normal)
{
    const Ogre::Vector3 e1 = c[2].position - c[0].position;
    const Ogre::Vector3 e2 = c[1].position - c[0].position;
    const Ogre::Vector2 d1 = c[2].uv - c[0].uv;
    const Ogre::Vector2 d2 = c[1].uv - c[0].uv;
    // Solves the two edge equations for the direction of growing u. The three corners' texture
    // coordinates must span an area, or the divisor is zero.
    Ogre::Vector3 tangent = (e1 * d2.y - e2 * d1.y) / (d1.x * d2.y - d2.x * d1.y);
    tangent.normalise();
    // Taken before the corners are added. Indices have 16 bits, so a mesh must stay within 65536
    // vertices.
    const auto base = static_cast<std::uint16_t>(vertices.size());
    for (const FaceCorner& corner : c) {
        MeshVertex v{};
        std::copy(corner.position.ptr(), corner.position.ptr() + 3, v.position);
        std::copy(normal.ptr(), normal.ptr() + 3, v.normal);
        v.uv[0] = corner.uv.x;
        v.uv[1] = corner.uv.y;
        std::copy(tangent.ptr(), tangent.ptr() + 3, v.tangent);
        vertices.push_back(v);
    }
    for (int offset : {0, 2, 1, 1, 2, 3})
        indices.push_back(static_cast<std::uint16_t>(base + offset));
}

Ogre::MeshPtr sharedProceduralMesh(const std::string& name, const FaceBuilder& build)
{
    // A mesh found by name is returned without calling build, so different shapes need different
    // names.
    if (Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName(name, Ogre::RGN_DEFAULT))
        return mesh;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    build(vertices, indices);
    return SceneContainerNode::buildMesh(name, vertices, indices, Ogre::RGN_DEFAULT);
}
