/*
 * Turns the drag of a flat arrow into a new size and position for an item in its wall plane. A
 * drag begins by storing the item's position and size, and each later step works from those stored
 * values and the whole displacement since the press, so steps do not add up errors. The same
 * stored values feed the undo command at the end or are written back when the drag is given up.
 * The item is reached through a raw interface pointer that counts only while the bound entity
 * lives.
 */
#include "scene3d/tools/ResizeInPlaneHandler.h"

#include "foundation/CommandManager.h"
#include "foundation/EntityInterfaces.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/ResizeInPlaneCommand.h"
#include "render/materials/EntityColour.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "scene3d/tools/DistanceLabel.h"
#include "scene3d/tools/GizmoShapes.h"

#include <OgreSceneNode.h>

namespace {
const Ogre::ColourValue GizmoColour(0, 0.6f, 1, 1);
// The index is the part number used throughout: even parts change the height, odd parts the width.
const Ogre::Vector3 HandleDirections[4] = {Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_X,
                                           Ogre::Vector3::NEGATIVE_UNIT_Y, Ogre::Vector3::NEGATIVE_UNIT_X};

// Where the anchor lies inside the rectangle along one extent; a zero extent anchors at its
// minimum edge rather than dividing by zero.
void anchorRatios(float min, float max, float& rmin, float& rmax)
{
    const float size = max - min;
    if (size > 0) {
        // An extent from -0.5 to 1.5 has size 2 and gives -0.25 and 0.75; the two ratios always
        // differ by 1.
        rmin = min / size;
        rmax = max / size;
    } else {
        rmin = 0;
        rmax = 1;
    }
}
} // namespace

ResizeInPlaneHandler::ResizeInPlaneHandler() = default;

ResizeInPlaneHandler::~ResizeInPlaneHandler()
{
    for (NativeMeshObject* handle : m_handles)
        delete handle;
}

// m_resizable points into the bound entity and is not cleared when that entity ends, so it is used
// only after this check.
IResizableInPlaneEntity* ResizeInPlaneHandler::liveResizable() const
{
    return m_binding.target() ? m_resizable : nullptr;
}

void ResizeInPlaneHandler::buildGizmo()
{
    for (int k = 0; k < 4; ++k) {
        m_handles[k] = buildFlatArrow(HandleDirections[k], Ogre::Vector3::UNIT_Z, 0.05f, 0.2f, 0.1f, 0.05f, 0.05f);
        m_handles[k]->attachTo(m_root);
        setEntityColour(m_handles[k]->entity(), GizmoColour);
    }
    m_label = std::make_unique<DistanceLabel>();
    m_label->setVisible(false);
}

void ResizeInPlaneHandler::setTarget(ObjectBase3d* object)
{
    HomeEntityBase* entity = followEntityOf(object);
    m_resizable =
        entity ? static_cast<IResizableInPlaneEntity*>(entity->queryInterface(ResizableInPlaneEntityId)) : nullptr;
    if (!m_resizable)
        return;
    takeFrame(m_resizable);
    // Before the first activation there is no root yet; the target is kept all the same.
    if (m_root)
        m_root->setVisible(true, true);
    updateGizmo();
}

void ResizeInPlaneHandler::updateGizmo()
{
    IResizableInPlaneEntity* resizable = liveResizable();
    if (!resizable || !m_root)
        return;
    placeRootInPlane();
    const OrientedRect2d r = resizable->rectInPlane();
    const Box2d& box = r.localBox();
    const Vector2 c = r.localCenter();
    const Vector2 o = r.origin();
    // The arrows stand 0.1 outside the edges, in the root's own frame: with origin y 0.5 and box
    // top 2, the top arrow sits at 2.6.
    m_handles[0]->setPosition({o.x + c.x, o.y + box.max.y + 0.1f, 0});
    m_handles[1]->setPosition({o.x + box.max.x + 0.1f, o.y + c.y, 0});
    m_handles[2]->setPosition({o.x + c.x, o.y + box.min.y - 0.1f, 0});
    m_handles[3]->setPosition({o.x + box.min.x - 0.1f, o.y + c.y, 0});
    // Picking reads the handles' world boxes before the next frame would update them.
    m_root->_update(true, false);
    if (m_pickedPart == -1)
        return;
    const Vector2 p = resizable->positionInPlane();
    const Vector2 s = r.size();
    const Box2d b = r.boundingBox();
    Vector2 a, e;
    // The top handle measures the full height, on a line a fifth of the width in. The bottom
    // handle measures from the lower edge down to the plane's zero height, so an edge at 0.9 shows
    // 0.9. The side handles measure the width, at four fifths of the height.
    if (m_pickedPart == 0) {
        a = {p.x + 0.2f * s.x, b.min.y};
        e = {p.x + 0.2f * s.x, b.max.y};
    } else if (m_pickedPart == 2) {
        a = {p.x + 0.2f * s.x, b.min.y};
        e = {p.x + 0.2f * s.x, 0};
    } else {
        a = {p.x, p.y + 0.8f * s.y};
        e = {p.x + s.x, p.y + 0.8f * s.y};
    }
    m_label->setPoints(planeToWorld(a.x, a.y), planeToWorld(e.x, e.y));
    m_label->setVisible(true);
}

int ResizeInPlaneHandler::pickPart(const Ogre::Ray& ray, Ogre::Vector3& hit)
{
    if (!liveResizable() || !m_handles[0])
        return -1;
    int taken = -1;
    // The loop runs through all four without an early exit, as it also takes the highlight off
    // arrows the ray has left.
    for (int k = 0; k < 4; ++k) {
        const auto result = ray.intersects(m_handles[k]->worldBounds());
        m_handles[k]->setHighlighted(result.first);
        if (result.first) {
            taken = k;
            hit = ray.getPoint(result.second);
        }
    }
    return taken;
}

void ResizeInPlaneHandler::beginDrag(Ogre::Plane& plane, const Ogre::Vector3& hit)
{
    m_startPosition = m_resizable->positionInPlane();
    m_startSize = m_resizable->rectInPlane().size();
    // A plane parallel to the wall through the point that was hit keeps the drag within the wall's
    // own directions.
    plane = Ogre::Plane(m_wallPlane.normal, hit);
}

void ResizeInPlaneHandler::dragBy(const Ogre::Vector3& displacement, int part)
{
    IResizableInPlaneEntity* resizable = liveResizable();
    if (!resizable)
        return;
    const Ogre::Vector3 l = worldVectorToPlane(displacement);
    const Box2d box = resizable->rectInPlane().localBox();
    Vector2 rmin, rmax;
    anchorRatios(box.min.x, box.max.x, rmin.x, rmax.x);
    anchorRatios(box.min.y, box.max.y, rmin.y, rmax.y);
    float w = m_startSize.x, h = m_startSize.y;
    float x = m_startPosition.x, y = m_startPosition.y;
    switch (part) {
    case 0:
        h += l.y;
        // The anchor moves so that the lower edge stays. With the box from -0.5 to 0.5 and a drag
        // of 0.2, the height becomes 1.2 and y rises by 0.1; the lower edge is then 0.1 - 0.6 =
        // -0.5, as before.
        y -= rmin.y * l.y;
        break;
    case 1:
        w += l.x;
        break;
    case 2:
        h -= l.y;
        y += rmax.y * l.y;
        break;
    case 3:
        w -= l.x;
        // In x the position counts as the left edge: from x 1 and width 2, a drag of 0.5 gives x
        // 1.5 and width 1.5, and the right edge stays at 3.
        x += l.x;
        break;
    default:
        return;
    }
    // Past the opposite edge the item would turn inside out; the plan stops at this size too.
    // Only the extent the handle changes is judged: an item that has no height yet may still
    // be widened.
    const float changed = part % 2 == 0 ? h : w;
    // The negated comparison also turns away a NaN, and the item keeps the last size it accepted.
    if (!(changed > MinimumExtent))
        return;
    resizable->setSizeInPlane(w, h);
    resizable->setPositionInPlane(Vector2(x, y));
}

void ResizeInPlaneHandler::endDrag()
{
    if (!liveResizable())
        return;
    // Only the starting values are handed over; the entity already carries the new ones from the
    // last dragBy.
    if (auto* commands = ICommandManager::service())
        commands->push(new ResizeInPlaneCommand(m_binding.target(), m_startPosition, m_startSize));
}

void ResizeInPlaneHandler::restoreDragStart()
{
    if (IResizableInPlaneEntity* resizable = liveResizable()) {
        resizable->setSizeInPlane(m_startSize.x, m_startSize.y);
        resizable->setPositionInPlane(m_startPosition);
    }
}
