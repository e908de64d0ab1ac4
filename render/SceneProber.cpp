#include "render/SceneProber.h"

#include "render/ProbeMask.h"

#include <OgreEntity.h>
#include <OgreHardwareBuffer.h>
#include <OgreMesh.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSceneQuery.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>

#include <limits>

namespace Ogre {

namespace {

struct TriangleHit
{
    Real distance = std::numeric_limits<Real>::max();
    SubEntity* subEntity = nullptr;
};

bool isTriangleList(RenderOperation::OperationType type)
{
    return type == RenderOperation::OT_TRIANGLE_LIST;
}

// The vertex positions of the sub-mesh in world space.
std::vector<Vector3> worldPositions(const VertexData* vertices, const Affine3& transform)
{
    std::vector<Vector3> positions;
    const VertexElement* element = vertices->vertexDeclaration->findElementBySemantic(VES_POSITION);
    if (!element || element->getType() != VET_FLOAT3)
        return positions;
    const HardwareVertexBufferSharedPtr buffer = vertices->vertexBufferBinding->getBuffer(element->getSource());
    HardwareBufferLockGuard lock(buffer, HardwareBuffer::HBL_READ_ONLY);
    const auto* base = static_cast<const unsigned char*>(lock.pData) + vertices->vertexStart * buffer->getVertexSize();
    positions.reserve(vertices->vertexCount);
    for (size_t i = 0; i < vertices->vertexCount; ++i) {
        float* p = nullptr;
        element->baseVertexPointerToElement(const_cast<unsigned char*>(base + i * buffer->getVertexSize()), &p);
        positions.push_back(transform * Vector3(p[0], p[1], p[2]));
    }
    return positions;
}

template<class Index>
void testTriangles(const Ray& ray, const std::vector<Vector3>& positions, const Index* indices, size_t count,
                   SubEntity* subEntity, TriangleHit& best)
{
    for (size_t i = 0; i + 2 < count; i += 3) {
        const size_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A damaged mesh may index past its vertices; such a triangle cannot be tested.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size())
            continue;
        const std::pair<bool, Real> hit = Math::intersects(ray, positions[a], positions[b], positions[c], true, true);
        if (hit.first && hit.second < best.distance) {
            best.distance = hit.second;
            best.subEntity = subEntity;
        }
    }
}

void testSubEntity(const Ray& ray, SubEntity* subEntity, const Affine3& transform, TriangleHit& best)
{
    SubMesh* subMesh = subEntity->getSubMesh();
    if (!isTriangleList(subMesh->operationType) || !subMesh->indexData || subMesh->indexData->indexCount == 0)
        return;
    const VertexData* vertices = subMesh->useSharedVertices ? subMesh->parent->sharedVertexData : subMesh->vertexData;
    if (!vertices)
        return;
    const std::vector<Vector3> positions = worldPositions(vertices, transform);
    if (positions.empty())
        return;
    const IndexData* indexData = subMesh->indexData;
    HardwareBufferLockGuard lock(indexData->indexBuffer, HardwareBuffer::HBL_READ_ONLY);
    if (indexData->indexBuffer->getType() == HardwareIndexBuffer::IT_32BIT)
        testTriangles(ray, positions, static_cast<const uint32*>(lock.pData) + indexData->indexStart,
                      indexData->indexCount, subEntity, best);
    else
        testTriangles(ray, positions, static_cast<const uint16*>(lock.pData) + indexData->indexStart,
                      indexData->indexCount, subEntity, best);
}

bool isProbeable(const Entity* entity, unsigned mask)
{
    if (!entity->isVisible() || !entity->isInScene())
        return false;
    const AxisAlignedBox& box = entity->getWorldBoundingBox(true);
    if (box.isNull() || box.isInfinite())
        return false;
    return (probeMask(entity->getParentSceneNode()) & mask) != 0;
}

} // namespace

SceneProber::SceneProber(SceneManager* sceneManager)
    : mSceneManager(sceneManager)
    , mQuery(sceneManager->createRayQuery(Ray(), SceneManager::ENTITY_TYPE_MASK))
{
    mQuery->setSortByDistance(true);
}

SceneProber::~SceneProber()
{
    mSceneManager->destroyQuery(mQuery);
}

SceneNode* SceneProber::probe(const Ray& ray, unsigned mask, Vector3* hitPoint, SubEntity** subEntity)
{
    if (mask == 0)
        return nullptr;
    // Nodes moved since the last frame have stale boxes (and, in the octree, stale octants);
    // only changed nodes are visited.
    mSceneManager->getRootSceneNode()->_update(true, false);
    mQuery->setRay(ray);
    mQuery->setQueryMask(0xFFFFFFFF);
    mQuery->setQueryTypeMask(SceneManager::ENTITY_TYPE_MASK);
    TriangleHit best;
    SceneNode* bestNode = nullptr;
    for (const RaySceneQueryResultEntry& entry : mQuery->execute()) {
        // Sorted by the distance to the box: no triangle inside a farther box can be nearer.
        if (entry.distance > best.distance)
            break;
        auto* entity = dynamic_cast<Entity*>(entry.movable);
        if (!entity || !isProbeable(entity, mask))
            continue;
        const Affine3& transform = entity->getParentSceneNode()->_getFullTransform();
        const Real before = best.distance;
        for (size_t i = 0; i < entity->getNumSubEntities(); ++i) {
            SubEntity* part = entity->getSubEntity(i);
            if (part->isVisible())
                testSubEntity(ray, part, transform, best);
        }
        if (best.distance < before)
            bestNode = entity->getParentSceneNode();
    }
    if (!bestNode)
        return nullptr;
    if (hitPoint)
        *hitPoint = ray.getPoint(best.distance);
    if (subEntity)
        *subEntity = best.subEntity;
    return bestNode;
}

} // namespace Ogre
