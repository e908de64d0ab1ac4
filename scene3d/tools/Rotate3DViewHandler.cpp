/*
 * Turns the target about a world axis while one of three coloured rings is dragged. A press picks
 * a ring and stores the target's orientation and fields, the ring's own orientation and the ring's
 * direction on screen; each move rebuilds both orientations from that stored state, and the
 * release pushes one undo command. Until the release, deactivating or changing the target puts the
 * stored state back. The gizmo follows the target's geometry signal and rescales whenever the
 * camera moves.
 */
#include "scene3d/tools/Rotate3DViewHandler.h"

#include "foundation/CommandManager.h"
#include "foundation/EntityInterfaces.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/Rotate3DCommand.h"
#include "render/materials/EntityColour.h"
#include "render/meshes/TubeMeshGenerator.h"
#include "render/scene/EngineGuard.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/scene/NativeMeshObject.h"
#include "scene3d/tools/GizmoPick.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {
// One index serves the axes, colours, radii, m_rings and the bits of m_axisMask.
const Ogre::Vector3 Axes[3] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Z};
const Ogre::ColourValue RingColours[3] = {Ogre::ColourValue(1, 0, 0, 1), Ogre::ColourValue(0, 1, 0, 1), Ogre::ColourValue(0, 0, 1, 1)};
const Ogre::ColourValue Picked(1, 1, 0, 1);
// Slightly different radii keep the rings from fighting where they cross.
const float RingRadii[3] = {1.02f, 1.0f, 1.01f};
constexpr float BandWidth = 0.1f;

NativeMeshObject* buildRing(int axis)
{
    std::vector<MeshBuildVertex> vertices;
    std::vector<uint16_t> indices;
    const float r = RingRadii[axis];
    // Both windings: the band is seen from inside and outside.
    TubeMeshGenerator(Axes[axis], BandWidth, r, r, 16, vertices, indices, false, false, Ogre::Vector3::ZERO);
    TubeMeshGenerator(Axes[axis], BandWidth, r, r, 16, vertices, indices, false, true, Ogre::Vector3::ZERO);
    setAllVertexColours(vertices, 0xFFFFFFFFu);
    auto* ring = new NativeMeshObject(vertices, indices);
    // Shifting back by half the band's width, 0.05, centres the band on the plane through the
    // target.
    ring->setPosition(-Axes[axis] * (BandWidth / 2));
    setEntityColour(ring->entity(), RingColours[axis]);
    return ring;
}
} // namespace

Rotate3DViewHandler::Rotate3DViewHandler()
{
    // The binding runs this for the entity it holds, so the rings follow a new target without
    // connecting anything in setTarget.
    m_binding.setRebind([this](SignalSaferGroup& group, HomeEntityBase* entity) {
        group.connect(entity->geometryChanged, this, &Rotate3DViewHandler::onTargetMoved, entity);
    });
}

Rotate3DViewHandler::~Rotate3DViewHandler()
{
    ViewGlobals::cameraMoved.disconnect(this, &Rotate3DViewHandler::onCameraMoved);
    // The rings hang on m_root, so they go before the node does; the scene manager may already be
    // gone by then.
    for (NativeMeshObject* ring : m_rings)
        delete ring;
    if (m_root && ViewGlobals::sceneManager())
        ViewGlobals::sceneManager()->destroySceneNode(m_root);
}

// The raw m_rotatable belongs to the command target, so that weak reference decides whether it may
// be used. The binding cannot decide it, as it stays empty for a target that is no HomeEntityBase.
IRotatable3DEntity* Rotate3DViewHandler::liveRotatable() const
{
    return m_commandTarget.get() ? m_rotatable : nullptr;
}

void Rotate3DViewHandler::activate()
{
    ViewGlobals::cameraMoved.connect(this, &Rotate3DViewHandler::onCameraMoved, 0.5f);
    if (!m_root) {
        Ogre::SceneManager* scene = ViewGlobals::sceneManager();
        m_root = scene->getRootSceneNode()->createChildSceneNode();
        for (int axis : {1, 2, 0}) {
            m_rings[axis] = buildRing(axis);
            m_rings[axis]->attachTo(m_root);
        }
    }
    // This shows every ring attached to the node, so the mask has to be applied after it. A mask
    // of 2 leaves only the Y ring visible.
    m_root->setVisible(true, true);
    // The mask of the target taken while inactive still holds.
    for (int k = 0; k < 3; ++k)
        m_rings[k]->setVisible((m_axisMask >> k) & 1);
}

void Rotate3DViewHandler::deactivate()
{
    WithButton3DViewHandler::deactivate();
    abandonDrag();
    ViewGlobals::cameraMoved.disconnect(this, &Rotate3DViewHandler::onCameraMoved);
    if (m_root)
        m_root->setVisible(false, true);
}

void Rotate3DViewHandler::abandonDrag()
{
    // NoRing is 3, one past the end of m_rings, so this return also guards the indexing below.
    if (m_pickedRing == NoRing)
        return;
    if (IRotatable3DEntity* rotatable = liveRotatable()) {
        // The saved fields are written after the orientation, so they have the last word over any
        // rounding the turn leaves in them.
        rotatable->setOrientation(m_startOrientation);
        m_startFields.restore(Rotate3DCommand::turnedEntity(m_commandTarget.get(), rotatable));
    }
    if (m_rings[m_pickedRing])
        m_rings[m_pickedRing]->sceneNode()->setOrientation(m_ringStartOrientation);
    m_pickedRing = NoRing;
}

void Rotate3DViewHandler::setTarget(IRotatable3DEntity* rotatable, DestroySender* commandTarget)
{
    // Must come before the members change, as it gives the old target its orientation back through
    // them.
    abandonDrag();
    m_rotatable = rotatable;
    m_commandTarget.assign(commandTarget);
    m_binding.setTarget(rotatable ? dynamic_cast<HomeEntityBase*>(commandTarget) : nullptr);
    if (!rotatable)
        return;
    if (m_root)
        setNodePosition(m_root, rotatable->position3d());
    m_axisMask = rotatable->rotationAxes();
    for (int k = 0; k < 3; ++k) {
        if (m_rings[k])
            m_rings[k]->setVisible((m_axisMask >> k) & 1);
    }
    onCameraMoved();
}

void Rotate3DViewHandler::clearTarget()
{
    abandonDrag();
    m_rotatable = nullptr;
    m_commandTarget.assign(nullptr);
    m_binding.setTarget(nullptr);
    if (m_root)
        m_root->setVisible(false, true);
}

void Rotate3DViewHandler::onTargetMoved(HomeEntityBase*)
{
    IRotatable3DEntity* rotatable = liveRotatable();
    if (!rotatable || !m_root)
        return;
    setNodePosition(m_root, rotatable->position3d());
    onCameraMoved();
}

void Rotate3DViewHandler::onCameraMoved()
{
    if (!m_root)
        return;
    // The depth is measured along the view direction, not as a straight distance, so the rings
    // keep their size on screen under perspective: at depth 10 the scale is 1.5. At or behind the
    // camera the node keeps its last scale.
    const Ogre::Vector3 d = m_root->getPosition() - ViewGlobals::cameraPosition();
    const float depth = ViewGlobals::cameraDirection().normalisedCopy().dotProduct(d);
    m_gizmoScale = depth * 0.15f;
    if (depth > 0)
        setNodeScale(m_root, Ogre::Vector3(m_gizmoScale));
}

void Rotate3DViewHandler::resetRingColours()
{
    for (int k = 0; k < 3; ++k) {
        if (m_rings[k])
            setEntityColour(m_rings[k]->entity(), RingColours[k]);
    }
}

int Rotate3DViewHandler::pickRing(const Ogre::Ray& ray, Ogre::Vector3& hit)
{
    if (!liveRotatable() || !m_rings[0])
        return NoRing;
    resetRingColours();
    // The rings as drawn, each by its band: the far half of a ring shows as well as its near
    // half, and a ring seen edge-on is a thin strip.
    std::vector<GizmoPartHit> hits(3);
    // A ring that is masked out keeps its default entry, so the index in hits remains the ring's
    // number.
    for (int k = 0; k < 3; ++k) {
        if ((m_axisMask >> k) & 1)
            hits[k] = gizmoPartHit(ray, *m_rings[k]);
    }
    const int ring = takenGizmoPart(hits);
    // The picking helper reports nothing taken as -1, while this tool's own value for it is
    // NoRing.
    if (ring == -1)
        return NoRing;
    hit = ray.getPoint(hits[ring].distance);
    setEntityColour(m_rings[ring]->entity(), Picked);
    return ring;
}

bool Rotate3DViewHandler::mousePressed(View3DMouseEvent* event, IView3D* view)
{
    if (event->button != View3DLeftButton)
        return false;
    const Ogre::Ray ray = view->cameraRayAt(event->x, event->y);
    Ogre::Vector3 hit;
    const int ring = pickRing(ray, hit);
    if (ring == NoRing)
        return false;
    m_pickedRing = ring;
    m_startOrientation = m_rotatable->orientation();
    m_startFields = VectorFieldValues::of(Rotate3DCommand::turnedEntity(m_commandTarget.get(), m_rotatable));
    m_pressX = event->x;
    m_pressY = event->y;
    const Ogre::Vector3 centre = m_rotatable->position3d();
    const Ogre::Vector3 axis = Axes[ring];
    m_ringStartOrientation = m_rings[ring]->sceneNode()->getOrientation();
    // The tangent is the way the point that was hit moves in a positive turn: about Y, a point on
    // the +Z side moves towards +X. Its two ends are projected to get the same direction in
    // pixels, and normalising makes a pixel worth one degree at any zoom.
    const Ogre::Vector3 t = axis.crossProduct((hit - centre).normalisedCopy());
    const Ogre::Vector2 s0 = ViewGlobals::worldToScreen(hit);
    const Ogre::Vector2 s1 = ViewGlobals::worldToScreen(hit + t);
    m_screenDirection = (s1 - s0).normalisedCopy();
    return true;
}

bool Rotate3DViewHandler::mouseMoved(View3DMouseEvent* event, IView3D* view)
{
    if (m_pickedRing == NoRing) {
        Ogre::Vector3 hit;
        return pickRing(view->cameraRayAt(event->x, event->y), hit) != NoRing;
    }
    IRotatable3DEntity* rotatable = liveRotatable();
    // The target ended during the drag; the move is still consumed, and the release clears the
    // ring.
    if (!rotatable)
        return true;
    // Only movement along the tangent counts: with the direction (1, 0), going 30 pixels across
    // and 10 down turns by 30 degrees.
    const float degrees =
        m_screenDirection.dotProduct(Ogre::Vector2(float(event->x - m_pressX), float(event->y - m_pressY)));
    const Ogre::Quaternion q(Ogre::Degree(degrees), Axes[m_pickedRing]);
    // Multiplying on the left turns about the world axis, whatever the starting orientation.
    // Working from the start each time keeps rounding from building up.
    m_rings[m_pickedRing]->sceneNode()->setOrientation(q * m_ringStartOrientation);
    rotatable->setOrientation(q * m_startOrientation);
    return true;
}

bool Rotate3DViewHandler::mouseReleased(View3DMouseEvent*, IView3D*)
{
    if (m_pickedRing == NoRing)
        return false;
    // Cleared before the command is pushed, so that a later abandonDrag finds no drag and leaves
    // the finished turn alone.
    m_pickedRing = NoRing;
    if (IRotatable3DEntity* rotatable = liveRotatable()) {
        if (auto* commands = ICommandManager::service())
            commands->push(new Rotate3DCommand(m_commandTarget.get(), rotatable, m_startOrientation, m_startFields));
    }
    return true;
}
