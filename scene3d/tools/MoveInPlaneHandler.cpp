/*
 * Drags a wall-mounted target along one axis of its wall plane, using two arrows that the base
 * class picks and drives. Binding a target copies its plane frame, and the arrows are then laid
 * out in plane coordinates under the gizmo root. A drag remembers the position at the press and
 * sets start plus total displacement on each move. Release hands that start position to an undo
 * command, while an abandoned drag writes it back.
 */
#include "scene3d/tools/MoveInPlaneHandler.h"

#include "foundation/CommandManager.h"
#include "foundation/EntityInterfaces.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/MoveInPlaneCommand.h"
#include "render/materials/EntityColour.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "scene3d/tools/DistanceLabel.h"
#include "scene3d/tools/GizmoShapes.h"
#include "scene3d/tools/InPlaneLimits.h"

#include <algorithm>

namespace {
const Ogre::ColourValue GizmoColour(0, 0.6f, 1, 1);

NativeMeshObject* buildMoveArrow(const Ogre::Vector3& direction, Ogre::SceneNode* root)
{
    NativeMeshObject* arrow = buildFlatArrow(direction, Ogre::Vector3::UNIT_Z, 0.15f, 0.1f, 0.05f, 0.2f, 0.05f);
    arrow->attachTo(root);
    setEntityColour(arrow->entity(), GizmoColour);
    return arrow;
}
} // namespace

MoveInPlaneHandler::MoveInPlaneHandler() = default;

MoveInPlaneHandler::~MoveInPlaneHandler()
{
    delete m_horizontal;
    delete m_vertical;
}

// The interface pointer is a plain pointer, so it is handed out only while the binding has a
// target. After deactivate has cleared the binding, callers get null although m_movable itself
// keeps its old value.
IMovableInPlaneEntity* MoveInPlaneHandler::liveMovable() const
{
    return m_binding.target() ? m_movable : nullptr;
}

void MoveInPlaneHandler::buildGizmo()
{
    m_horizontal = buildMoveArrow(Ogre::Vector3::UNIT_X, m_root);
    m_vertical = buildMoveArrow(Ogre::Vector3::NEGATIVE_UNIT_Y, m_root);
    m_label = std::make_unique<DistanceLabel>();
    m_label->setVisible(false);
}

void MoveInPlaneHandler::setTarget(ObjectBase3d* object)
{
    HomeEntityBase* entity = followEntityOf(object);
    m_movable = entity ? static_cast<IMovableInPlaneEntity*>(entity->queryInterface(MovableInPlaneEntityId)) : nullptr;
    if (!m_movable)
        return;
    // The frame comes first: the layout in updateGizmo turns and places the root by it.
    takeFrame(m_movable);
    updateGizmo();
}

void MoveInPlaneHandler::updateGizmo()
{
    IMovableInPlaneEntity* movable = liveMovable();
    if (!movable || !m_root)
        return;
    placeRootInPlane();
    const OrientedRect2d r = movable->rectInPlane();
    const Box2d& box = r.localBox();
    const Vector2 o = r.origin();
    // With origin (2, 1) and a local box from (-0.5, -0.4) to (0.5, 0.4), this arrow goes to (2.6,
    // 1) and the vertical one to (2, 0.5), each 0.1 outside its edge.
    m_horizontal->setPosition({o.x + box.max.x + 0.1f, o.y + (box.min.y + box.max.y) / 2, 0});
    m_vertical->setPosition({o.x + (box.min.x + box.max.x) / 2, o.y + box.min.y - 0.1f, 0});
    // Picking reads the arrows' world boxes before the next frame would update them.
    m_root->_update(true, false);
    if (m_pickedPart != 1)
        return;
    const Vector2 p = movable->positionInPlane();
    // The label runs from the plane's base line, y = 0, up to the lower edge of the box, at the
    // target's own x.
    m_label->setPoints(planeToWorld(p.x, 0), planeToWorld(p.x, o.y + box.min.y));
    m_label->setVisible(true);
}

// Picking doubles as hover feedback: a hit arrow is highlighted, a missed one loses its highlight.
// The horizontal arrow is tested first and wins where both boxes are hit.
int MoveInPlaneHandler::pickPart(const Ogre::Ray& ray, Ogre::Vector3& hit)
{
    if (!liveMovable() || !m_horizontal)
        return -1;
    NativeMeshObject* arrows[2] = {m_horizontal, m_vertical};
    for (int part = 0; part < 2; ++part) {
        const auto result = ray.intersects(arrows[part]->worldBounds());
        if (result.first) {
            arrows[part]->setHighlighted(true);
            hit = ray.getPoint(result.second);
            return part;
        }
        arrows[part]->setHighlighted(false);
    }
    return -1;
}

void MoveInPlaneHandler::beginDrag(Ogre::Plane& plane, const Ogre::Vector3& hit)
{
    m_startPosition = m_movable->positionInPlane();
    // The drag plane is parallel to the wall but passes through the hit point on the arrow's box,
    // so an unmoved mouse yields no displacement.
    plane = Ogre::Plane(m_wallPlane.normal, hit);
}

void MoveInPlaneHandler::dragBy(const Ogre::Vector3& displacement, int part)
{
    IMovableInPlaneEntity* movable = liveMovable();
    if (!movable)
        return;
    const Ogre::Vector3 l = worldVectorToPlane(displacement);
    // From a start of (2, 1), an in-plane displacement of (0.3, 0.2) gives (2.3, 1) for part 0 and
    // (2, 1.2) for part 1.
    Vector2 position = m_startPosition + (part == 1 ? Vector2(0, l.y) : Vector2(l.x, 0));
    // The plan never lets an opening leave its wall; neither does this drag.
    const auto range = part == 0 ? inPlaneXRange(m_binding.target()) : std::nullopt;
    if (range)
        position.x = std::clamp(position.x, range->first, range->second);
    movable->setPositionInPlane(position);
}

void MoveInPlaneHandler::endDrag()
{
    if (!liveMovable())
        return;
    // The target already stands at its new position, so the command is given the old one. Without
    // a command service the move stays but gets no undo step.
    if (auto* commands = ICommandManager::service())
        commands->push(new MoveInPlaneCommand(m_binding.target(), m_startPosition));
}

void MoveInPlaneHandler::restoreDragStart()
{
    if (IMovableInPlaneEntity* movable = liveMovable())
        movable->setPositionInPlane(m_startPosition);
}
