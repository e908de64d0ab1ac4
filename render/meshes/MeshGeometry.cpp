/*
 * Builds UV spheres either into engine buffers or into plain lists. Both forms share one walk,
 * which hands each vertex, and then the indices that start from it, to callbacks. The two results
 * therefore agree in numbering, seam and winding, and differ only in what is stored per vertex.
 * Rings and segments must be positive, and (rings + 1) x (segments + 1) may not pass 65,536,
 * because the indices are 16 bits.
 */
#include "render/meshes/MeshGeometry.h"

#include <OgreHardwareBufferManager.h>
#include <OgreVertexIndexData.h>

#include <cmath>

namespace {

// The common walk: vertex(ring, segment, position) for every vertex, then index(value) for
// every index, in the order both generators write them.
template<class Vertex, class Index>
void walkSphere(float radius, int rings, int segments, Vertex vertex, Index index)
{
    const float ringStep = Ogre::Math::PI / rings;
    const float segmentStep = 2.0f * Ogre::Math::PI / segments;
    // The number of the current vertex, i x (segments + 1) + j, for every ring but the last.
    int k = 0;
    for (int i = 0; i <= rings; ++i) {
        const float r0 = radius * std::sin(i * ringStep);
        const float y0 = radius * std::cos(i * ringStep);
        for (int j = 0; j <= segments; ++j) {
            vertex(i, j, Ogre::Vector3(r0 * std::sin(j * segmentStep), y0, r0 * std::cos(j * segmentStep)));
            // The last ring only closes the band above it, so it adds vertices but no indices.
            if (i == rings)
                continue;
            // Two triangles tie vertex k to the ring below. With 2 rings and 4 segments, k = 5
            // gives 10, 5, 9 and 10, 6, 5. Vertices 5 and 9 are the two ends of one seam, so the
            // first of these has no area.
            for (int value : {k + segments + 1, k, k + segments, k + segments + 1, k + 1, k})
                index(static_cast<uint16_t>(value));
            ++k;
        }
    }
}

} // namespace

namespace MeshGeometry {

void fillSphereVertexData(Ogre::VertexData* vertexData, Ogre::IndexData* indexData, float radius, int rings,
                          int segments, bool withNormals, bool withTexCoords)
{
    Ogre::VertexDeclaration* declaration = vertexData->vertexDeclaration;
    // Ends as the size of one vertex: 12 bytes for positions alone, 32 with normals and texture
    // coordinates.
    size_t offset = 0;
    offset += declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
    if (withNormals)
        offset += declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
    if (withTexCoords)
        offset += declaration->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0).getSize();

    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    // 2 rings and 4 segments make 15 vertices and 60 indices, exactly what the walk writes below.
    vertexData->vertexCount = static_cast<size_t>(rings + 1) * (segments + 1);
    Ogre::HardwareVertexBufferSharedPtr vertexBuffer =
        buffers.createVertexBuffer(offset, vertexData->vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
    vertexData->vertexBufferBinding->setBinding(0, vertexBuffer);
    indexData->indexCount = static_cast<size_t>(6) * rings * (segments + 1);
    indexData->indexBuffer = buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_16BIT, indexData->indexCount,
                                                       Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);

    // The old contents may be discarded because the walk writes both buffers in full. The guards
    // unlock them on return.
    Ogre::HardwareBufferLockGuard vertexLock(vertexBuffer, Ogre::HardwareBuffer::HBL_DISCARD);
    Ogre::HardwareBufferLockGuard indexLock(indexData->indexBuffer, Ogre::HardwareBuffer::HBL_DISCARD);
    auto* vertexOut = static_cast<float*>(vertexLock.pData);
    auto* indexOut = static_cast<uint16_t*>(indexLock.pData);
    // The floats must follow the order of the elements declared above.
    walkSphere(
        radius, rings, segments,
        [&](int i, int j, const Ogre::Vector3& p) {
            *vertexOut++ = p.x;
            *vertexOut++ = p.y;
            *vertexOut++ = p.z;
            if (withNormals) {
                const Ogre::Vector3 n = p.normalisedCopy();
                *vertexOut++ = n.x;
                *vertexOut++ = n.y;
                *vertexOut++ = n.z;
            }
            if (withTexCoords) {
                *vertexOut++ = static_cast<float>(j) / segments;
                *vertexOut++ = static_cast<float>(i) / rings;
            }
        },
        [&](uint16_t value) { *indexOut++ = value; });
}

void createUvSphere(std::vector<Ogre::Vector3>& positions, std::vector<uint16_t>& indices, float radius, int rings,
                    int segments, std::vector<Ogre::Vector3>* tangents)
{
    const float segmentStep = 2.0f * Ogre::Math::PI / segments;
    walkSphere(
        radius, rings, segments,
        [&](int, int j, const Ogre::Vector3& p) {
            positions.push_back(p);
            if (tangents) {
                // A quarter turn ahead of the vertex's own angle, so the tangent keeps unit length
                // even at the poles, where the ring shrinks to a point.
                const float angle = j * segmentStep + Ogre::Math::HALF_PI;
                tangents->push_back(Ogre::Vector3(std::sin(angle), 0.0f, std::cos(angle)));
            }
        },
        [&](uint16_t value) { indices.push_back(value); });
}

} // namespace MeshGeometry
