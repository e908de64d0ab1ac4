#include "render/scene/SceneProber.h"

#include "render/scene/ProbeMask.h"

#include <OgreEntity.h>
#include <OgreHardwareBuffer.h>
#include <OgreMaterial.h>
#include <OgreMesh.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSceneQuery.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>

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

// Which sides of its triangles the view draws for a part: each pass of the technique in use
// leaves out the faces its culling names, and a mirroring transform turns that round as the
// engine turns it. A triangle's front is the side from which its corners run anticlockwise.
struct DrawnSides
{
    bool front = false;
    bool back = false;
};

DrawnSides drawnSides(const SubEntity* part, bool mirrored)
{
    DrawnSides sides;
    const Technique* technique = part->getTechnique();
    // Techniques are chosen only once a render system has checked them; until then the first
    // stands for the material, as on a device that supports every one.
    const MaterialPtr& material = part->getMaterial();
    if (!technique && material && material->getNumTechniques() > 0)
        technique = material->getTechnique(0);
    if (!technique) {
        // The engine draws a part without a technique with its default material, which culls
        // the back.
        sides.front = true;
        return sides;
    }
    for (const Pass* pass : technique->getPasses()) {
        CullingMode culling = pass->getCullingMode();
        if (mirrored && culling != CULL_NONE)
            culling = culling == CULL_CLOCKWISE ? CULL_ANTICLOCKWISE : CULL_CLOCKWISE;
        sides.front = sides.front || culling != CULL_ANTICLOCKWISE;
        sides.back = sides.back || culling != CULL_CLOCKWISE;
    }
    return sides;
}

template<class Index>
void testTriangles(const Ray& ray, const std::vector<Vector3>& positions, const Index* indices, size_t count,
                   SubEntity* subEntity, DrawnSides sides, TriangleHit& best)
{
    for (size_t i = 0; i + 2 < count; i += 3) {
        const size_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A damaged mesh may index past its vertices; such a triangle cannot be tested.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size())
            continue;
        const std::pair<bool, Real> hit = Math::intersects(ray, positions[a], positions[b], positions[c], sides.front,
                                                               sides.back);
        if (hit.first && hit.second < best.distance) {
            best.distance = hit.second;
            best.subEntity = subEntity;
        }
    }
}

void testSubEntity(const Ray& ray, SubEntity* subEntity, const Affine3& transform, bool mirrored, TriangleHit& best)
{
    const DrawnSides sides = drawnSides(subEntity, mirrored);
    if (!sides.front && !sides.back)
        return;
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
                      indexData->indexCount, subEntity, sides, best);
    else
        testTriangles(ray, positions, static_cast<const uint16*>(lock.pData) + indexData->indexStart,
                      indexData->indexCount, subEntity, sides, best);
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
        const bool mirrored = mSceneManager->getFlipCullingOnNegativeScale() && transform.linear().determinant() < 0;
        const Real before = best.distance;
        for (size_t i = 0; i < entity->getNumSubEntities(); ++i) {
            SubEntity* part = entity->getSubEntity(i);
            if (part->isVisible())
                testSubEntity(ray, part, transform, mirrored, best);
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
