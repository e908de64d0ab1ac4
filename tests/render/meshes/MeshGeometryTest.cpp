/*
 * Exercises the sphere builder by two routes: one fills Ogre hardware buffers, the other plain
 * lists of points and 16-bit indices. Expected sizes follow from a grid in which a ring of s
 * segments stores s + 1 vertices, the last closing the seam with its own uv. The buffer contents
 * are read back through locks, while the list test compares two calls that differ only in asking
 * for tangents.
 */
#include "render/meshes/MeshGeometry.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreVertexIndexData.h>
#include <gtest/gtest.h>

TEST(MeshGeometryTest, FilledSphereHasTheRingAndSegmentCounts)
{
    Ogre::DefaultHardwareBufferManager buffers;
    // The vertex and index data take their buffers from this manager, so it is declared first and
    // destroyed last.
    Ogre::VertexData vertices;
    Ogre::IndexData indices;
    MeshGeometry::fillSphereVertexData(&vertices, &indices, 0.5f, 10, 10, true, true);
    // Ten rings of ten segments give 11 * 11 = 121 vertices and 6 * 10 * 11 = 660 indices.
    EXPECT_EQ(vertices.vertexCount, 121u);
    EXPECT_EQ(indices.indexCount, 660u);
    EXPECT_EQ(vertices.vertexDeclaration->getVertexSize(0), sizeof(float) * 8);

    Ogre::HardwareBufferLockGuard indexLock(indices.indexBuffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    const auto* index = static_cast<const uint16_t*>(indexLock.pData);
    EXPECT_EQ(std::vector<uint16_t>(index, index + 6), (std::vector<uint16_t>{11, 0, 10, 11, 1, 0}));
    // No index reaches past the vertices.
    EXPECT_EQ(*std::max_element(index, index + indices.indexCount), 120);

    Ogre::HardwareBufferLockGuard vertexLock(vertices.vertexBufferBinding->getBuffer(0),
                                             Ogre::HardwareBuffer::HBL_READ_ONLY);
    const auto* v = static_cast<const float*>(vertexLock.pData);
    // Vertex 0 is the top pole with normal +y; the last vertex of ring 1 has uv (1, 0.1).
    EXPECT_NEAR(v[1], 0.5f, 1e-6f);
    EXPECT_NEAR(v[4], 1.0f, 1e-6f);
    // Ring 1 starts at vertex 11, so its last vertex is 11 + 10 = 21; each takes 8 floats, with uv
    // in floats 6 and 7.
    const float* ring1Last = v + 8 * 21;
    EXPECT_NEAR(ring1Last[6], 1.0f, 1e-6f);
    EXPECT_NEAR(ring1Last[7], 0.1f, 1e-6f);
}

TEST(MeshGeometryTest, PositionsOnlySphereIsTwelveBytesAVertex)
{
    Ogre::DefaultHardwareBufferManager buffers;
    Ogre::VertexData vertices;
    Ogre::IndexData indices;
    MeshGeometry::fillSphereVertexData(&vertices, &indices, 0.5f, 10, 10, false, false);
    EXPECT_EQ(vertices.vertexDeclaration->getVertexSize(0), sizeof(float) * 3);
}

TEST(MeshGeometryTest, ListSphereMatchesWithAndWithoutTangents)
{
    std::vector<Ogre::Vector3> positions, positions2, tangents;
    std::vector<uint16_t> indices, indices2;
    MeshGeometry::createUvSphere(positions, indices, 2.0f, 4, 6);
    MeshGeometry::createUvSphere(positions2, indices2, 2.0f, 4, 6, &tangents);
    EXPECT_EQ(positions.size(), 35u);
    EXPECT_EQ(indices.size(), 6u * 4 * 7);
    EXPECT_EQ(positions, positions2);
    EXPECT_EQ(indices, indices2);
    // The loop indexes both lists by one counter, so a difference in length has to end the test
    // here.
    ASSERT_EQ(tangents.size(), positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        EXPECT_NEAR(positions[i].length(), 2.0f, 1e-5f);
        // Tangents run along the ring: level and at right angles to the radius.
        EXPECT_NEAR(tangents[i].y, 0.0f, 1e-6f);
        EXPECT_NEAR(tangents[i].dotProduct(Ogre::Vector3(positions[i].x, 0, positions[i].z)), 0.0f, 1e-5f);
    }
}
