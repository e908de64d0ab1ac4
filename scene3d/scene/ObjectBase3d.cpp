#include "scene3d/scene/ObjectBase3d.h"

#include "foundation/EntityViewCreators.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/geometry/Vector2.h"
#include "render/engine/RenderEngine.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ObjectNodes.h"
#include "render/scene/ViewGlobals.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

ObjectBase3d::ObjectBase3d(HomeEntityBase* entity, SceneContainerNode* parent)
    : SceneContainerNode(parent), m_entity(entity)
{
    m_connections.connect(entity->destroyed, this, &ObjectBase3d::onEntityDestroyed, entity);
    m_connections.connect(entity->visible3dChanged, this, &ObjectBase3d::updateVisibility, entity);
    m_connections.connect(entity->aliveChanged, this, &ObjectBase3d::onAliveChanged, entity);
    m_connections.connect(entity->fieldChanged, this, &ObjectBase3d::onFieldChanged, entity);
    updateVisibility();
}

ObjectBase3d::~ObjectBase3d()
{
    clearContent();
    m_connections.clear();
}

void ObjectBase3d::onEntityDestroyed(DestroySender*)
{
    destroy();
}

void ObjectBase3d::onAliveChanged(bool)
{
    updateVisibility();
}

void ObjectBase3d::updateVisibility()
{
    m_visible = m_entity->isAlive() && m_entity->isVisible(true);
    sceneNode()->setVisible(m_visible, true);
    RenderEngine::requestFrame();
}

void ObjectBase3d::onFieldChanged(Field*, EntityBase*)
{
    // Subclasses follow the fields they draw; any of them may show.
    RenderEngine::requestFrame();
}

void ObjectBase3d::initialise()
{
    if (m_initialised)
        return;
    m_initialised = true;
    build();
    m_connections.connect(m_entity->geometryChanged, this, &ObjectBase3d::onGeometryChanged, m_entity);
    applyEntity(m_entity);
    RenderEngine::requestFrame();
}

void ObjectBase3d::onGeometryChanged(HomeEntityBase* entity)
{
    applyEntity(entity);
    sceneNode()->_update(true, false);
    RenderEngine::requestFrame();
}

bool ObjectBase3d::containsNode(Ogre::SceneNode* node, Ogre::AxisAlignedBox& bounds)
{
    if (!isChildNode(sceneNode(), node))
        return false;
    sceneNode()->_update(true, false);
    bounds = subtreeWorldBounds(sceneNode());
    return true;
}

ObjectBase3d* ObjectBase3d::pick(Ogre::SceneNode* node, Ogre::AxisAlignedBox& bounds)
{
    return containsNode(node, bounds) ? this : nullptr;
}

void ObjectBase3d::alignModelToOrigin()
{
    if (!m_modelNode)
        return;
    const Ogre::AxisAlignedBox box = subtreeWorldBounds(m_modelNode);
    if (box.isNull() || box.isInfinite())
        return;
    const Ogre::Vector3 centre = box.getCenter();
    setNodePosition(m_modelNode, {-centre.x, -centre.y, -box.getMinimum().z});
}

void ObjectBase3d::addEntity(Ogre::Entity* entity)
{
    m_entities.push_back(entity);
}

void ObjectBase3d::addEntities(const std::vector<Ogre::Entity*>& entities)
{
    m_entities.insert(m_entities.end(), entities.begin(), entities.end());
}

void ObjectBase3d::clearContent()
{
    RenderEngine::requestFrame();
    Ogre::SceneManager* scene = ViewGlobals::sceneManager();
    for (ReflectionClone& r : m_reflections) {
        r.clone->detachFromParent();
        destroyNodeTree(r.node);
        scene->destroyEntity(r.clone);
    }
    m_reflections.clear();
    for (Ogre::Entity* e : m_entities) {
        e->detachFromParent();
        scene->destroyEntity(e);
    }
    m_entities.clear();
    if (m_modelNode) {
        destroyNodeTree(m_modelNode);
        m_modelNode = nullptr;
    }
    m_bindings.clear();
    m_namedNodes.clear();
}

Ogre::Vector3 ObjectBase3d::planPointTo3d(const Vector2& point, float z)
{
    return Ogre::Vector3(point.x, point.y, z);
}

void ObjectBase3d::registerCreator(int typeId, Creator creator)
{
    object3dCreators().registerCreator(typeId, std::move(creator));
}

ObjectBase3d* ObjectBase3d::create(HomeEntityBase* entity)
{
    const Creator* creator = object3dCreators().find(entity->typeId());
    return creator && *creator ? (*creator)(entity) : nullptr;
}
