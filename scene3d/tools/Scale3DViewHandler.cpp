/*
 * Scales a target along its own axes by six cube handles, two for each axis, while the opposite
 * side stays in place. Picking a cube leads to beginDrag, which chooses the plane the mouse is
 * followed in and stores the starting position and scale; dragBy then works out each new state
 * from those and the whole displacement. The handles and the label are placed anew from the
 * target's current box, and the label is shown only while a part is being dragged.
 */
#include "scene3d/tools/Scale3DViewHandler.h"

#include "foundation/CommandManager.h"
#include "foundation/EntityInterfaces.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/Resize3DCommand.h"
#include "render/materials/EntityColour.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/tools/DistanceLabel.h"
#include "scene3d/tools/GizmoPick.h"
#include "scene3d/tools/GizmoShapes.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <cmath>

namespace {
constexpr float HandleGap = 0.15f;
constexpr float MinimumScale = 0.001f;
const Ogre::Vector3 Axes[3] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Z};
const Ogre::ColourValue AxisColours[3] = {Ogre::ColourValue(1, 0, 0, 1), Ogre::ColourValue(0, 1, 0, 1), Ogre::ColourValue(0, 0, 1, 1)};

bool isFinite(const Ogre::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

Scale3DViewHandler::Scale3DViewHandler()
{
    m_binding.setRebind([this](SignalSaferGroup& group, HomeEntityBase* entity) {
        group.connect(entity->geometryChanged, this, &Scale3DViewHandler::onGeometryChanged, entity);
    });
}

Scale3DViewHandler::~Scale3DViewHandler()
{
    for (NativeMeshObject* handle : m_handles)
        delete handle;
}

// The interface pointer is used only while the bound entity lives, as it does not show by itself
// that its owner has ended.
IResizable3DEntity* Scale3DViewHandler::liveResizable() const
{
    return m_binding.target() ? m_resizable : nullptr;
}

void Scale3DViewHandler::buildGizmo()
{
    if (m_handles.empty()) {
        // A part number holds both axis and side: part 3 gives 3 / 2 = 1, the Y axis, and being
        // odd it stands on the minimum side.
        for (int part = 0; part < 6; ++part) {
            NativeMeshObject* handle = buildCubeHandle();
            handle->setScale(Ogre::Vector3(0.1f));
            handle->attachTo(m_root);
            setEntityColour(handle->entity(), AxisColours[part / 2]);
            m_handles.push_back(handle);
        }
    }
    if (!m_label)
        m_label = std::make_unique<DistanceLabel>();
}

void Scale3DViewHandler::setTarget(IResizable3DEntity* resizable, HomeEntityBase* entity)
{
    // Abandoned while the members still name the old target, so that what the drag gives back does
    // not go to the new one.
    abandonDrag();
    m_resizable = resizable;
    m_binding.setTarget(entity);
    m_draggedPart = -1;
    updateHandles();
    for (NativeMeshObject* handle : m_handles)
        handle->setVisible(true);
}

void Scale3DViewHandler::updateHandles()
{
    IResizable3DEntity* resizable = liveResizable();
    if (!resizable || !m_root)
        return;
    const Ogre::Vector3 position = resizable->position3d();
    const Ogre::Quaternion orientation = resizable->orientation();
    setNodePosition(m_root, position);
    setNodeOrientation(m_root, orientation);
    const Ogre::AxisAlignedBox local = resizable->localBox();
    Ogre::AxisAlignedBox b = local;
    // The root takes the target's position and turn but not its scale. The box is scaled here
    // instead, which keeps the cubes from stretching with the target.
    b.scale(resizable->scale3d());
    const Ogre::Vector3 c = b.getCenter();
    for (int part = 0; part < 6; ++part) {
        const int k = part / 2;
        Ogre::Vector3 p = c;
        // With a box maximum of 1 and a scale of 2, the cube stands at 2 + 0.15 = 2.15 along its
        // axis.
        p[k] = part % 2 == 0 ? b.getMaximum()[k] + HandleGap : b.getMinimum()[k] - HandleGap;
        m_handles[part]->setPosition(p);
    }
    // Picking reads the handles' world boxes before the next frame would update them.
    m_root->_update(true, false);
    if (!m_label)
        return;
    if (m_draggedPart == -1) {
        m_label->setVisible(false);
        return;
    }
    const Ogre::Vector3 m = c + position;
    const int k = m_draggedPart / 2;
    const float e = local.getSize()[k] / 2 * resizable->scale3d()[k];
    m_label->setPoints(m + m_dragAxis * e, m - m_dragAxis * e);
    m_label->setVisible(true);
}

int Scale3DViewHandler::pickPart(const Ogre::Ray& ray, Ogre::Vector3& hit)
{
    if (!liveResizable())
        return -1;
    // Taken as drawn, its edge pixels included, as the rotate rings are.
    std::vector<GizmoPartHit> hits;
    for (NativeMeshObject* handle : m_handles) {
        // Cleared on every cube first, so only the one taken ends up lit.
        handle->setHighlighted(false);
        hits.push_back(gizmoPartHit(ray, *handle));
    }
    const int taken = takenGizmoPart(hits);
    if (taken == -1)
        return -1;
    m_handles[taken]->setHighlighted(true);
    hit = ray.getPoint(hits[taken].distance);
    return taken;
}

void Scale3DViewHandler::beginDrag(Ogre::Plane& plane, const Ogre::Vector3& hit)
{
    // m_pickedPart must already name the cube that was hit. The axis is the target's own, turned
    // into world space.
    m_dragAxis = m_resizable->orientation() * Axes[m_pickedPart / 2];
    const Ogre::Vector3 v = ViewGlobals::cameraDirection();
    const float towardsEye = -v.dotProduct(m_dragAxis);
    // The limit of 0.95 is reached when the axis is within about 18 degrees of the line of sight.
    if (std::abs(towardsEye) > 0.95f) {
        // The axis points nearly along the line of sight (a height seen from above), where no
        // plane through it faces the eye: a drag up the screen brings the handle towards the
        // eye, by as much as it moves across the screen where the handle is.
        plane.redefine(-v, hit);
        m_dragMeasure = ViewGlobals::cameraUp() * (towardsEye > 0 ? 1.0f : -1.0f);
    } else {
        // The double cross product is the part of -v at right angles to the axis, so the plane
        // holds the axis and faces the eye as far as it can. Looking along -Z with the X axis, the
        // normal is +Z. Along the line of sight it would shrink to nothing.
        plane.redefine(v.crossProduct(m_dragAxis).crossProduct(m_dragAxis).normalisedCopy(), hit);
        m_dragMeasure = m_dragAxis;
    }
    m_startPosition = m_resizable->position3d();
    m_startScale = m_resizable->scale3d();
}

void Scale3DViewHandler::dragBy(const Ogre::Vector3& displacement, int part)
{
    IResizable3DEntity* resizable = liveResizable();
    if (!resizable)
        return;
    m_draggedPart = part;
    const float d = m_dragMeasure.dotProduct(displacement);
    const Ogre::AxisAlignedBox box = resizable->localBox();
    const Ogre::Vector3 z = box.getSize();
    const int k = part / 2;
    // A flat model has no extent to scale along this axis.
    if (!(z[k] > 0))
        return;
    Ogre::Vector3 scale = m_startScale;
    float shift;
    if (part % 2 == 0) {
        // With a box from -1 to 1, a start scale of 1 and d = 0.5, the scale becomes 2.5 / 2 =
        // 1.25 and the shift 0.25. The minimum side is then at 0.25 - 1.25 = -1, where it was.
        scale[k] = (m_startScale[k] * z[k] + d) / z[k];
        shift = -box.getMinimum()[k] / z[k] * d;
    } else {
        // On the minimum side an outward drag has a negative d, so it is subtracted to enlarge the
        // target, and the maximum side is the one held.
        scale[k] = (m_startScale[k] * z[k] - d) / z[k];
        shift = box.getMaximum()[k] / z[k] * d;
    }
    const Ogre::Vector3 position = m_startPosition + m_dragAxis * shift;
    if (!isFinite(scale) || !isFinite(position))
        return;
    // Dragging past the opposite side would give a zero or negative scale; such a step is dropped
    // and the last accepted state stays.
    if (scale.x > MinimumScale && scale.y > MinimumScale && scale.z > MinimumScale)
        resizable->setPositionAndScale(position, scale);
}

void Scale3DViewHandler::endDrag()
{
    IResizable3DEntity* resizable = liveResizable();
    if (!resizable)
        return;
    if (auto* commands = ICommandManager::service())
        commands->push(new Resize3DCommand(m_binding.target(), m_startPosition, m_startScale));
    // Told only at the end of a drag, after the undo command is pushed, and not at each step.
    resizable->resizeFinished();
}

void Scale3DViewHandler::restoreDragStart()
{
    // Reset before the target is written back, so an updateHandles caused by that change hides the
    // label instead of showing it.
    m_draggedPart = -1;
    if (IResizable3DEntity* resizable = liveResizable())
        resizable->setPositionAndScale(m_startPosition, m_startScale);
    if (m_label)
        m_label->setVisible(false);
}

void Scale3DViewHandler::deactivate()
{
    Operate3DViewHandler::deactivate();
    if (m_label)
        m_label->setVisible(false);
    m_draggedPart = -1;
}
