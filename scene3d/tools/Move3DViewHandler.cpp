/*
 * Moves the selected object along a world axis by dragging one of three arrows placed around its
 * bounds. Activation builds the arrows but leaves them hidden; setting a movable target afterwards
 * shows them. Camera moves choose their size and side, while changes to the entity's geometry only
 * place them again. A drag writes positions straight to the entity, and the release records one
 * command for the whole move; a drag broken off any other way puts the entity back.
 */
#include "scene3d/tools/Move3DViewHandler.h"

#include "foundation/CommandManager.h"
#include "foundation/EntityInterfaces.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/Move3DCommand.h"
#include "foundation/ServiceRegistry.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/SubtreeBounds.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "scene3d/tools/GizmoShapes.h"

#include <OgreSceneNode.h>

#include <cmath>
#include <vector>

namespace {
constexpr float Gap = 0.05f;
constexpr float ShaftLength = 0.3f;
// After the object's own answer to its entity's change, at the signal's default priority.
constexpr float AfterObjectPriority = 0.75f;
// The index k stands for the same axis here, in m_arrows and in m_flip.
const Ogre::Vector3 Axes[3] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Z};
} // namespace

Move3DViewHandler::Move3DViewHandler()
{
    m_binding.setRebind([this](SignalSaferGroup& group, ObjectBase3d* object) {
        if (HomeEntityBase* entity = object->entity())
            group.connect(entity->geometryChanged, this, &Move3DViewHandler::onGeometryChanged, entity,
                          AfterObjectPriority);
    });
}

Move3DViewHandler::~Move3DViewHandler()
{
    ViewGlobals::cameraMoved.disconnect(this, &Move3DViewHandler::onCameraMoved);
    for (NativeMeshObject* arrow : m_arrows)
        delete arrow;
}

Ogre::AxisAlignedBox Move3DViewHandler::targetBounds(ObjectBase3d* target)
{
    // The object's nodes may have changed since the last frame updated them; updating them
    // here would re-file them in the octree on every mouse move.
    return currentSubtreeWorldBounds(target->sceneNode());
}

// Each use of m_movable is guarded by this check, directly or by way of m_dragging and a fresh
// call, so the pointer is not followed once the binding has no target.
ObjectBase3d* Move3DViewHandler::liveTarget() const
{
    return m_movable ? m_binding.target() : nullptr;
}

void Move3DViewHandler::showArrows(bool visible)
{
    // The arrows are null until the first activation, and a target may be set or cleared before
    // that.
    for (NativeMeshObject* arrow : m_arrows) {
        if (arrow)
            arrow->setVisible(visible);
    }
}

void Move3DViewHandler::activate()
{
    if (!m_arrows[0]) {
        std::vector<NativeMeshObject*> built;
        // Built in the order Y, X, Z, so the first two are swapped back when stored by axis.
        for (int axis : {1, 0, 2})
            GizmoArrow(Axes[axis], &built, ShaftLength);
        m_arrows[1] = built[0];
        m_arrows[0] = built[1];
        m_arrows[2] = built[2];
        showArrows(false);
    }
    ViewGlobals::cameraMoved.connect(this, &Move3DViewHandler::onCameraMoved, 0.5f);
}

void Move3DViewHandler::deactivate()
{
    abandonDrag();
    showArrows(false);
    ViewGlobals::cameraMoved.disconnect(this, &Move3DViewHandler::onCameraMoved);
}

// Ends a drag without recording a command. With the target gone there is nothing to put back.
void Move3DViewHandler::abandonDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (liveTarget())
        m_movable->setPosition3d(m_startPosition);
}

void Move3DViewHandler::setTarget(ObjectBase3d* object, IMovable3DEntity* movable)
{
    // Has to come before m_movable changes, because the old target is moved back through it.
    abandonDrag();
    m_movable = nullptr;
    HomeEntityBase* entity = object ? object->entity() : nullptr;
    if (entity && entity->queryInterface(Movable3DEntityId)) {
        m_movable = movable;
        m_binding.setTarget(object);
        showArrows(true);
        // The arrows may still have the size and sides worked out for the previous target.
        onCameraMoved();
        return;
    }
    if (m_binding.target())
        m_binding.setTarget(nullptr);
    showArrows(false);
}

void Move3DViewHandler::onCameraMoved()
{
    ObjectBase3d* target = liveTarget();
    if (!target || !m_arrows[0])
        return;
    const Ogre::AxisAlignedBox bounds = targetBounds(target);
    const Ogre::Vector3 v = ViewGlobals::cameraDirection().normalisedCopy();
    const Ogre::Vector3 d = bounds.getCenter() - ViewGlobals::cameraPosition();
    // Distance along the line of sight. Scaling by it keeps the arrows about the same size on
    // screen in a perspective view: at depth 10 the scale is 2 and an arrow 0.5 long becomes 1. At
    // or behind the camera the last scale stays, as zero or a negative one would collapse or
    // mirror the arrows.
    const float depth = v.dotProduct(d);
    if (depth > 0) {
        for (NativeMeshObject* arrow : m_arrows)
            arrow->setScale(Ogre::Vector3(depth / 5));
    }
    // True where the object lies further along the axis than the camera. The arrow then goes to
    // the low side, so that it stands on the side nearer the camera.
    m_flip[0] = d.x > 0;
    m_flip[1] = d.y > 0;
    m_flip[2] = d.z > 0;
    placeArrowsAround(bounds);
}

void Move3DViewHandler::onGeometryChanged(HomeEntityBase*)
{
    // The object's nodes and their bounds are up to date: a drag step need not work them out
    // again from the nodes' parts.
    if (ObjectBase3d* target = liveTarget(); target && m_arrows[0])
        placeArrowsAround(subtreeWorldBounds(target->sceneNode()));
}

// Leaves scale and sides as the last camera move set them.
void Move3DViewHandler::placeArrows()
{
    ObjectBase3d* target = liveTarget();
    if (target && m_arrows[0])
        placeArrowsAround(targetBounds(target));
}

void Move3DViewHandler::placeArrowsAround(const Ogre::AxisAlignedBox& b)
{
    const Ogre::Vector3 c = b.getCenter();
    // Every placement moves the view's pivot to the target's centre as well.
    ViewGlobals::setPivot(c);
    static const Ogre::Quaternion aboutZ(Ogre::Degree(180), Ogre::Vector3::UNIT_Z);
    static const Ogre::Quaternion aboutX(Ogre::Degree(180), Ogre::Vector3::UNIT_X);
    for (int k = 0; k < 3; ++k) {
        Ogre::Vector3 p = c;
        // For a box from 1 to 3 on this axis the arrow starts at 3.05, or at 0.95 when flipped.
        p[k] = m_flip[k] ? b.getMinimum()[k] - Gap : b.getMaximum()[k] + Gap;
        Ogre::SceneNode* node = m_arrows[k]->sceneNode();
        setNodePosition(node, p);
        // Half a turn about Z reverses both X and Y but leaves Z alone, so the Z arrow is turned
        // about X.
        node->setOrientation(!m_flip[k] ? Ogre::Quaternion::IDENTITY : (k == 2 ? aboutX : aboutZ));
    }
}

// Tests the arrows' world boxes in the order X, Y, Z and takes the first one hit, not the nearest.
// The axis returned is the positive one even for a flipped arrow; a drag uses the signed distance
// along it, so the direction still comes out right. On a miss, axis is left unset.
bool Move3DViewHandler::pickArrow(const Ogre::Ray& ray, Ogre::Vector3& axis)
{
    if (!m_arrows[0])
        return false;
    for (int k = 0; k < 3; ++k) {
        if (ray.intersects(m_arrows[k]->worldBounds()).first) {
            m_arrows[k]->setHighlighted(true);
            axis = Axes[k];
            return true;
        }
        m_arrows[k]->setHighlighted(false);
    }
    return false;
}

bool Move3DViewHandler::mousePressed(View3DMouseEvent* event, IView3D* view)
{
    ObjectBase3d* target = liveTarget();
    if (event->button != View3DLeftButton || !target)
        return false;
    const Ogre::Ray ray = view->cameraRayAt(event->x, event->y);
    Ogre::Vector3 axis;
    if (!pickArrow(ray, axis))
        return false;
    const Ogre::Vector3 c = ViewGlobals::cameraDirection();
    // An axis pointing nearly at the eye cannot be dragged, but the press is still its own.
    if (std::abs(c.dotProduct(axis)) > 0.95f)
        return true;
    m_startPosition = m_movable->position3d();
    m_axis = axis;
    // The normal of the plane that contains the axis and otherwise faces the camera as squarely as
    // it can: looking along -Z with the X axis gives +Z. As the axis nears the line of sight the
    // cross product shrinks to nothing, which the test above prevents.
    const Ogre::Vector3 n = c.crossProduct(axis).crossProduct(axis).normalisedCopy();
    m_dragPlane.redefine(n, targetBounds(target).getCenter());
    // Moves are measured from the point grabbed, so the object does not jump to the cursor.
    m_dragStart = ray.getPoint(ray.intersects(m_dragPlane).second);
    m_dragging = true;
    return true;
}

bool Move3DViewHandler::mouseMoved(View3DMouseEvent* event, IView3D* view)
{
    if (!liveTarget())
        return false;
    const Ogre::Ray ray = view->cameraRayAt(event->x, event->y);
    if (m_dragging) {
        const Ogre::Vector3 d = ray.getPoint(ray.intersects(m_dragPlane).second) - m_dragStart;
        // Worked out from the start of the drag each time, so rounding does not add up. Only the
        // part along the axis counts: a cursor shift of (0.4, 0.3, 0) on the X arrow moves the
        // object by 0.4 in X.
        m_movable->setPosition3d(m_startPosition + m_axis * m_axis.dotProduct(d));
        return true;
    }
    Ogre::Vector3 axis;
    if (pickArrow(ray, axis))
        event->overGizmo = true;
    // Hovering only highlights and flags the event; false leaves the move to be handled elsewhere.
    return false;
}

bool Move3DViewHandler::mouseReleased(View3DMouseEvent* event, IView3D*)
{
    if (event->button != View3DLeftButton || !m_dragging)
        return false;
    m_dragging = false;
    ObjectBase3d* target = liveTarget();
    // A click without movement records nothing. The entity already stands at its new position, so
    // the command is given the old one.
    if (target && m_movable->position3d() != m_startPosition) {
        if (auto* commands = ICommandManager::service())
            commands->push(new Move3DCommand(target->entity(), m_startPosition));
        // Called even when there is no command service to record the move.
        m_movable->moveFinished();
    }
    return true;
}
