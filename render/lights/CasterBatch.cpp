/*
 * Merges small meshes into one triangle list in world space, so that a single draw covers them
 * all. A round goes clear, add for each sub-entity, upload, then the draw, which fetches the
 * buffers through getRenderOperation. add only gathers in memory, so the draw sees nothing of it
 * before upload. As the corners are already placed in the world, the batch reports an identity
 * transform.
 */
#include "render/lights/CasterBatch.h"

#include <OgreHardwareBufferManager.h>
#include <OgreMesh.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreVertexIndexData.h>

namespace {

// Past this a mesh is drawn by itself: its draw no longer costs much beside its corners, and
// placing them all again for each map would.
constexpr size_t kMostCorners = 64;
// Six indices a corner: 384 at most, which is 128 triangles. A quad with its 4 corners and 6
// indices is far below both limits.
constexpr size_t kMostIndices = 6 * kMostCorners;

} // namespace

CasterBatch::CasterBatch()
    : m_vertexData(std::make_unique<Ogre::VertexData>())
    , m_indexData(std::make_unique<Ogre::IndexData>())
{
    m_vertexData->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
}

CasterBatch::~CasterBatch() = default;

void CasterBatch::clear()
{
    // Clearing a vector keeps its memory, so filling the batch again for the next map seldom has
    // to allocate.
    m_positions.clear();
    m_indices.clear();
}

bool CasterBatch::add(Ogre::SubEntity* sub, const Ogre::Affine3& world)
{
    const Ogre::SubMesh* subMesh = sub->getSubMesh();
    // The lists are simply appended to one another, which works only for separate triangles; a
    // strip or fan would join up with its neighbours.
    if (subMesh->operationType != Ogre::RenderOperation::OT_TRIANGLE_LIST)
        return false;
    const Ogre::VertexData* vertices = subMesh->useSharedVertices ? subMesh->parent->sharedVertexData
                                                                  : subMesh->vertexData;
    const Ogre::IndexData* indices = subMesh->indexData;
    if (!vertices || !indices || !indices->indexBuffer || vertices->vertexCount > kMostCorners
        || indices->indexCount > kMostIndices)
        return false;
    const Ogre::VertexElement* position = vertices->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    if (!position || position->getType() != Ogre::VET_FLOAT3
        || !vertices->vertexBufferBinding->isBufferBound(position->getSource()))
        return false;
    const Ogre::HardwareVertexBufferSharedPtr& vertexBuffer =
        vertices->vertexBufferBinding->getBuffer(position->getSource());
    const Ogre::HardwareIndexBufferSharedPtr& indexBuffer = indices->indexBuffer;
    // Read from the copy kept beside the GPU's: reading the GPU's own would wait for it.
    if (!vertexBuffer->hasShadowBuffer() || !indexBuffer->hasShadowBuffer()
        || vertices->vertexStart + vertices->vertexCount > vertexBuffer->getNumVertices()
        || indices->indexStart + indices->indexCount > indexBuffer->getNumIndexes())
        return false;

    // The number the mesh's first corner gets in the batch. With 12 floats gathered it is 4, and
    // the mesh's index 2 is stored as 6.
    const auto first = static_cast<std::uint32_t>(m_positions.size() / 3);
    {
        Ogre::HardwareBufferLockGuard lock(vertexBuffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
        const auto* bytes = static_cast<const unsigned char*>(lock.pData);
        const size_t stride = vertexBuffer->getVertexSize();
        for (size_t i = 0; i < vertices->vertexCount; ++i) {
            // The stride may span normals and other elements besides the position, so each corner
            // is found by its whole vertex size plus the position's offset.
            const auto* corner =
                reinterpret_cast<const float*>(bytes + (vertices->vertexStart + i) * stride + position->getOffset());
            const Ogre::Vector3 placed = world * Ogre::Vector3(corner[0], corner[1], corner[2]);
            m_positions.insert(m_positions.end(), {placed.x, placed.y, placed.z});
        }
    }
    const size_t before = m_indices.size();
    bool inRange = true;
    {
        Ogre::HardwareBufferLockGuard lock(indexBuffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
        const bool wide = indexBuffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT;
        for (size_t i = indices->indexStart; i < indices->indexStart + indices->indexCount; ++i) {
            const std::uint32_t index = wide ? static_cast<const std::uint32_t*>(lock.pData)[i]
                                             : static_cast<const std::uint16_t*>(lock.pData)[i];
            // Indices count from vertexStart, and just the vertexCount corners from there were
            // copied, so a mesh of 4 corners may use 0 to 3.
            inRange = inRange && index < vertices->vertexCount;
            m_indices.push_back(first + index);
        }
    }
    // An index past the corners would reach another caster's; the mesh draws by itself.
    if (!inRange) {
        // Cuts both lists back to their lengths before this mesh, so a refused mesh leaves no
        // trace in the batch.
        m_positions.resize(size_t(first) * 3);
        m_indices.resize(before);
    }
    return inRange;
}

void CasterBatch::upload()
{
    Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
    const size_t corners = m_positions.size() / 3;
    Ogre::VertexBufferBinding* binding = m_vertexData->vertexBufferBinding;
    // Buffers grow but do not shrink: after 100 corners, a round of 40 reuses the same buffer. The
    // least size is one, so that an empty batch still gets valid buffers.
    if (!binding->isBufferBound(0) || binding->getBuffer(0)->getNumVertices() < corners)
        binding->setBinding(0, buffers.createVertexBuffer(3 * sizeof(float), std::max<size_t>(corners, 1),
                                                          Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY_DISCARDABLE));
    if (!m_indexData->indexBuffer || m_indexData->indexBuffer->getNumIndexes() < m_indices.size())
        m_indexData->indexBuffer =
            buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_32BIT, std::max<size_t>(m_indices.size(), 1),
                                      Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY_DISCARDABLE);
    // Discarding the old contents spares the driver from waiting for an earlier draw that may
    // still read them.
    if (!m_positions.empty())
        binding->getBuffer(0)->writeData(0, m_positions.size() * sizeof(float), m_positions.data(), true);
    if (!m_indices.empty())
        m_indexData->indexBuffer->writeData(0, m_indices.size() * sizeof(std::uint32_t), m_indices.data(), true);
    m_vertexData->vertexStart = 0;
    // The count is that of this round and not the buffer's size, since corners of a larger earlier
    // round may lie beyond it.
    m_vertexData->vertexCount = corners;
    m_indexData->indexStart = 0;
    m_indexData->indexCount = m_indices.size();
}

const Ogre::MaterialPtr& CasterBatch::getMaterial() const
{
    // Drawn only with a depth pass given.
    static const Ogre::MaterialPtr none;
    return none;
}

void CasterBatch::getRenderOperation(Ogre::RenderOperation& op)
{
    op.operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
    op.useIndexes = true;
    // The operation only borrows these pointers, so the batch must outlive the draw.
    op.vertexData = m_vertexData.get();
    op.indexData = m_indexData.get();
}

void CasterBatch::getWorldTransforms(Ogre::Matrix4* xform) const
{
    *xform = Ogre::Matrix4::IDENTITY;
}

const Ogre::LightList& CasterBatch::getLights() const
{
    // Static because a reference is returned; the batch is lit by nothing.
    static const Ogre::LightList none;
    return none;
}
