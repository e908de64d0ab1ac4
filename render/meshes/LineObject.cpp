/*
 * Builds a line-list mesh by hand from points and index pairs, and hangs it in the scene through a
 * node and an entity that the object destroys with itself. The buffers are sized once, in the
 * constructor; later changes rewrite vertices, bounds or the number of indices drawn, but never
 * resize. m_points and m_indices are the CPU copies from which writeVertices() fills the vertex
 * buffer and the bounds are worked out. The scene manager must exist both when an object is made
 * and when it is destroyed.
 */
#include "render/meshes/LineObject.h"

#include "foundation/UniqueNames.h"
#include "render/materials/EntityColour.h"
#include "render/meshes/ObjectMeshes.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ProbeMask.h"
#include "render/scene/ViewGlobals.h"

#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>

#include <algorithm>

namespace {

constexpr Ogre::uint8 LineRenderQueue = 70;

std::vector<uint16_t> pairedIndices(size_t pointCount)
{
    std::vector<uint16_t> indices;
    // Comparing i + 1 rather than subtracting from pointCount keeps an empty list from wrapping
    // round. Five points give 0, 1, 2, 3, and point 4 stays unpaired.
    for (size_t i = 0; i + 1 < pointCount; i += 2) {
        indices.push_back(static_cast<uint16_t>(i));
        indices.push_back(static_cast<uint16_t>(i + 1));
    }
    return indices;
}

// The pairs whose both points exist: the GPU must never read past the vertex buffer.
std::vector<uint16_t> validSegments(const std::vector<uint16_t>& indices, size_t pointCount)
{
    std::vector<uint16_t> valid;
    // A pair is kept or dropped whole, so the pairs after a bad one stay aligned: with 3 points,
    // the indices 0, 1, 1, 7, 1, 2 become 0, 1, 1, 2.
    for (size_t i = 0; i + 1 < indices.size(); i += 2) {
        if (indices[i] < pointCount && indices[i + 1] < pointCount) {
            valid.push_back(indices[i]);
            valid.push_back(indices[i + 1]);
        }
    }
    return valid;
}

} // namespace

LineObject::LineObject(const std::vector<Ogre::Vector3>& points)
    : LineObject(points, pairedIndices(points.size()))
{
}

LineObject::LineObject(const std::vector<Ogre::Vector3>& points, const std::vector<uint16_t>& indices)
    : m_points(points)
    , m_indices(validSegments(indices, points.size()))
{
    m_mesh = Ogre::MeshManager::getSingleton().createManual("LineMesh_" + newUuidString(), objectMeshGroup());
    Ogre::SubMesh* sub = m_mesh->createSubMesh();
    m_mesh->sharedVertexData = new Ogre::VertexData;
    Ogre::VertexData* data = m_mesh->sharedVertexData;
    data->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    data->vertexCount = m_points.size();
    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    // A buffer of no vertices cannot be made; an empty object keeps one unused vertex.
    data->vertexBufferBinding->setBinding(
        0, buffers.createVertexBuffer(sizeof(float) * 3, std::max<size_t>(m_points.size(), 1),
                                      Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false));
    // Needs the vertex count and the buffer binding set above, as it reads both from the mesh.
    writeVertices();
    sub->useSharedVertices = true;
    sub->indexData->indexBuffer =
        buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_16BIT, std::max<size_t>(m_indices.size(), 1),
                                  Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
    if (!m_indices.empty())
        sub->indexData->indexBuffer->writeData(0, m_indices.size() * sizeof(uint16_t), m_indices.data(), true);
    sub->indexData->indexStart = 0;
    // Zero for an object without segments, although its index buffer has room for one index.
    sub->indexData->indexCount = m_indices.size();
    sub->operationType = Ogre::RenderOperation::OT_LINE_LIST;
    SafeBounds box;
    for (const Ogre::Vector3& p : m_points)
        box.merge(p);
    // m_node is still null here, so only the mesh takes the bounds.
    updateBounds(box.box());
    m_mesh->load();

    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    m_node = scene->getRootSceneNode()->createChildSceneNode();
    m_entity = scene->createEntity("LineObject_" + nextUniqueName(), m_mesh);
    m_entity->setMaterialName("editor_line", Ogre::RGN_DEFAULT);
    m_node->attachObject(m_entity);
    setProbeMask(m_node, 0);
    m_entity->setRenderQueueGroup(LineRenderQueue);
    m_entity->setCastShadows(false);
    // The colour is a per-renderable parameter: one never set would show whatever the line
    // drawn before it had.
    setColour(Ogre::ColourValue::White);
}

LineObject::~LineObject()
{
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    if (Ogre::SceneNode* parent = m_node->getParentSceneNode())
        parent->removeChild(m_node);
    scene->destroySceneNode(m_node);
    scene->destroyEntity(m_entity);
    // The mesh goes last, after the entity that draws it.
    removeObjectMesh(m_mesh);
}

// The caller owns the returned object and must delete it.
LineObject* LineObject::createUnitWireBox()
{
    std::vector<Ogre::Vector3> corners;
    for (float y : {-0.5f, 0.5f}) {
        for (float z : {-0.5f, 0.5f}) {
            for (float x : {-0.5f, 0.5f})
                corners.emplace_back(x, y, z);
        }
    }
    // The loops number a corner as x + 2z + 4y, with 0 for the negative side and 1 for the
    // positive. An edge therefore joins numbers that differ in one bit: 0-1 runs along x, 0-2
    // along z, 0-4 along y. Changing the nesting of the loops would break this table.
    const std::vector<uint16_t> edges{0, 1, 0, 2, 3, 1, 3, 2, 0, 4, 1, 5, 2, 6, 3, 7, 4, 5, 4, 6, 7, 5, 7, 6};
    return new LineObject(corners, edges);
}

void LineObject::appendGridLines(const Ogre::Vector2& size, int count1, int count2, int plane,
                                 std::vector<Ogre::Vector3>& points, const Ogre::Vector3& offset)
{
    const Ogre::Vector2 min = -size / 2.0f;
    const Ogre::Vector2 max = size / 2.0f;
    // Remembers where this call's points begin, so that the offset leaves those already in the
    // list alone.
    const size_t first = points.size();
    auto append = [&](float a, float b) {
        switch (plane) {
        case 0: points.emplace_back(a, b, 0.0f); break;
        case 1: points.emplace_back(a, 0.0f, b); break;
        default: points.emplace_back(0.0f, a, b); break;
        }
    };
    if (count1 >= 2) {
        // The lines include both edges, hence one gap fewer than lines: a height of 10 with 5
        // lines gives a step of 2.5 and lines at -5, -2.5, 0, 2.5 and 5. The guard for 2 or more
        // also keeps the divisor above zero.
        const float step = size.y / (count1 - 1);
        for (int i = 0; i < count1; ++i) {
            append(min.x, min.y + i * step);
            append(max.x, min.y + i * step);
        }
    }
    if (count2 >= 2) {
        const float step = size.x / (count2 - 1);
        for (int i = 0; i < count2; ++i) {
            append(min.x + i * step, min.y);
            append(min.x + i * step, max.y);
        }
    }
    for (size_t i = first; i < points.size(); ++i)
        points[i] += offset;
}

void LineObject::setColour(const Ogre::ColourValue& colour)
{
    setEntityColour(m_entity, colour);
}

void LineObject::setVisible(bool visible)
{
    m_node->setVisible(visible, true);
    // Remembers what was last asked of this object; hiding a parent node does not change it.
    m_visible = visible;
}

void LineObject::setIndexCount(size_t count)
{
    // Only the drawn range changes, always from the first index, so a later call can bring hidden
    // segments back. Counts are in indices, two to a segment: 6 draws three lines.
    m_mesh->getSubMesh(0)->indexData->indexCount = std::min(count, m_indices.size());
}

size_t LineObject::indexCount() const
{
    return m_mesh->getSubMesh(0)->indexData->indexCount;
}

void LineObject::reparent(Ogre::SceneNode* parent)
{
    // A node has one parent at a time, so it must leave the current one before it is added to
    // another.
    if (Ogre::SceneNode* current = m_node->getParentSceneNode())
        current->removeChild(m_node);
    parent->addChild(m_node);
}

void LineObject::setPoint(size_t index, const Ogre::Vector3& point)
{
    if (index >= m_points.size())
        return;
    m_points[index] = point;
    writeVertices();
    SafeBounds box;
    for (const Ogre::Vector3& p : m_points)
        box.merge(p);
    updateBounds(box.box());
}

void LineObject::setPoints(const std::vector<Ogre::Vector3>& points)
{
    m_points = points;
    writeVertices();
    SafeBounds box;
    const size_t drawn = indexCount();
    // The box covers only points reached by the indices drawn, so spare points do not enlarge it.
    // The indices were checked against the first list, and a shorter one now may lack some of
    // them, hence the test before each read.
    for (size_t i = 0; i < drawn; ++i) {
        if (m_indices[i] < m_points.size())
            box.merge(m_points[m_indices[i]]);
    }
    updateBounds(box.box());
}

void LineObject::writeVertices()
{
    Ogre::VertexData* data = m_mesh->sharedVertexData;
    // The buffer keeps the size it was made with: 10 points given to an object made with 4 write
    // the first 4, and 3 points write 3.
    const size_t count = std::min(m_points.size(), data->vertexCount);
    if (count == 0)
        return;
    const Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(0);
    static_assert(sizeof(Ogre::Vector3) == 3 * sizeof(float), "points are written as the vertex layout");
    // The old contents may be discarded only when every vertex is rewritten; a partial write must
    // keep the vertices after it.
    buffer->writeData(0, count * sizeof(float) * 3, m_points.data(), count == data->vertexCount);
}

void LineObject::updateBounds(const Ogre::AxisAlignedBox& box)
{
    m_mesh->_setBounds(box, true);
    // A new box on the mesh does not reach the node by itself: the node must be marked, so that
    // its world bounds, by which it is culled, are worked out again.
    if (m_node)
        m_node->needUpdate();
}
