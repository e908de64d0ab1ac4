/*
 * Draws a power line across walls, floors and ceilings, one click per point. Each mouse event
 * probes for a surface; moves carry a floating end point over it, and a press leaves that point
 * where it is and adds the next floating one. Until it is finished the line is in the document as
 * a preview. Leaving the tool drops the floating point and either records the line as an undoable
 * creation or destroys it when too few points remain.
 */
#include "scene3d/tools/PowerLineCreator.h"

#include "document/contents/HomeArea.h"
#include "document/home/HomeDocument.h"
#include "document/walls/HomeWall.h"
#include "document/wiring/HomeLinePoint.h"
#include "document/wiring/HomePowerLine.h"
#include "foundation/CommandManager.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/ServiceRegistry.h"
#include "render/meshes/LineObject.h"
#include "render/scene/SceneProber.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/building/Area3dObject.h"
#include "scene3d/building/Wall3dObject.h"
#include "scene3d/scene/HomeScene3d.h"
#include "scene3d/tools/LabelFit.h"

#include <OgreSceneNode.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

#include <cmath>

namespace {

// Walls, floors and area ceilings.
constexpr unsigned kSurfaceProbeMask = 0x32;
// In scene units, which tipText turns into millimetres by a factor of 1000, so the reach is 100
// mm.
constexpr float kSnap = 0.1f;
constexpr float kCrossLift = 0.01f;
const char* const kTipTemplate = "SdkTrays/Label";
const char* const kTipName = "line_height_tip";

// Takes the previous point's coordinate when the value lies within snapping reach of it.
bool snapTo(float& value, float previous)
{
    // The bound itself does not snap. With a previous value of 2.0, 2.06 becomes 2.0 while 2.15
    // stays.
    if (std::abs(value - previous) >= kSnap)
        return false;
    value = previous;
    return true;
}

std::unique_ptr<LineObject> makeCross()
{
    // Two crossing segments in the local xz plane, lifted a little along local y so that they do
    // not coincide with the surface.
    const std::vector<Ogre::Vector3> points{{0, kCrossLift, -5}, {0, kCrossLift, 5}, {-5, kCrossLift, 0}, {5, kCrossLift, 0}};
    auto cross = std::make_unique<LineObject>(points, std::vector<uint16_t>{0, 1, 2, 3});
    cross->setVisible(false);
    cross->setColour(Ogre::ColourValue::Green);
    return cross;
}

// Returns null when the overlay, its manager or the template is missing; the tool then works
// without a tip.
Ogre::OverlayElement* makeTip()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!ViewGlobals::widgetsOverlay || !overlays || !overlays->hasOverlayElement(kTipTemplate, true))
        return nullptr;
    // Made once per process under its fixed name; a second tool reuses it.
    if (overlays->hasOverlayElement(kTipName))
        return overlays->getOverlayElement(kTipName);
    Ogre::OverlayElement* element = overlays->createOverlayElementFromTemplate(kTipTemplate, "BorderPanel", kTipName);
    auto* container = dynamic_cast<Ogre::OverlayContainer*>(element);
    if (!container) {
        // Destroying the unusable element also frees the fixed name, which the check above would
        // otherwise find next time.
        overlays->destroyOverlayElement(element);
        return nullptr;
    }
    ViewGlobals::widgetsOverlay->add2D(container);
    container->hide();
    return container;
}

} // namespace

PowerLineCreator::PowerLineCreator() = default;

PowerLineCreator::~PowerLineCreator()
{
    // A line never finished must not outlive the tool as a preview in the document.
    if (HomePowerLine* drawn = line())
        drawn->destroy();
}

HomePowerLine* PowerLineCreator::line() const
{
    return static_cast<HomePowerLine*>(m_line.get());
}

HomeLinePoint* PowerLineCreator::floatingPoint() const
{
    return static_cast<HomeLinePoint*>(m_floatingPoint.get());
}

void PowerLineCreator::activate()
{
    // Cross and tip outlive deactivate, which merely hides them. A tip that could not be made is
    // tried again on the next activation.
    if (!m_cross)
        m_cross = makeCross();
    if (!m_tip)
        m_tip = makeTip();
}

bool PowerLineCreator::pickSurface(View3DMouseEvent* event, IView3D* view, SurfaceHit& hit) const
{
    auto* scene = dynamic_cast<HomeScene3d*>(ServiceRegistry::instance()->getService(HomeScene3d::Identifier));
    if (!scene || !ViewGlobals::prober)
        return false;
    Ogre::SceneNode* node = ViewGlobals::prober->probe(view->cameraRayAt(event->x, event->y), kSurfaceProbeMask, &hit.point);
    if (!node)
        return false;
    Ogre::AxisAlignedBox bounds;
    ObjectBase3d* object = scene->findObjectByNode(node, bounds);
    if (!object)
        return false;
    if (auto* wallObject = dynamic_cast<Wall3dObject*>(object)) {
        auto* wall = dynamic_cast<HomeWall*>(wallObject->entity());
        const int face = wallObject->faceOfNode(node);
        if (!wall || face == -1)
            return false;
        hit.wall = wall;
        hit.face = face;
        hit.orientation = wall->getFaceOrientation(face);
        return true;
    }
    if (auto* areaObject = dynamic_cast<Area3dObject*>(object)) {
        // The point's own y axis points away from the surface: up from a floor, down from a ceiling.
        const bool floor = areaObject->surfaceOfNode(node) == 0;
        // A null wall is what makes placePoint choose a free transform instead of attaching the
        // point.
        hit.wall = nullptr;
        hit.face = -1;
        hit.orientation = Ogre::Quaternion(Ogre::Degree(floor ? 90 : -90), Ogre::Vector3::UNIT_X);
        return true;
    }
    return false;
}

// Alignment compares like with like: face coordinates when both points are on the same wall, world
// coordinates when both are free. The first point of a line has no previous one and stays
// unaligned. Returns whether a coordinate snapped.
bool PowerLineCreator::placePoint(HomeLinePoint* point, const SurfaceHit& hit, bool align)
{
    HomeLinePoint* previous = point->owner() ? point->owner()->findPreviousPoint(point) : nullptr;
    bool aligned = false;
    if (hit.wall) {
        Vector2 p = hit.wall->getFacePointLocal(hit.face, hit.point);
        if (align && previous && previous->getAttachWall() == hit.wall) {
            const Vector2 q = previous->getPositionAtWall();
            // Both snaps run before their results are combined; inside one || expression the
            // second would be skipped after a first success. With a previous point at (1, 2),
            // (1.04, 2.5) becomes (1, 2.5) and counts as aligned.
            const bool alongX = snapTo(p.x, q.x);
            const bool alongY = snapTo(p.y, q.y);
            aligned = alongX || alongY;
        }
        point->attachToWall(hit.wall, hit.face, p);
        return aligned;
    }
    Ogre::Vector3 p = hit.point;
    if (align && previous && !previous->getAttachWall()) {
        const Ogre::Vector3 q = previous->getWorldPosition(0);
        const bool alongX = snapTo(p.x, q.x);
        const bool alongY = snapTo(p.y, q.y);
        aligned = alongX || alongY;
    }
    point->setFreeTransform(p, hit.orientation);
    return aligned;
}

std::string PowerLineCreator::tipText(float height, bool aligned)
{
    const double mm = double(height) * 1000.0;
    // Fractions are cut, not rounded: 1.2345 shows as 1234. A value that is not finite shows as 0,
    // because converting it to an integer is undefined.
    const long whole = std::isfinite(mm) ? static_cast<long>(std::trunc(mm)) : 0;
    std::string text = "高度" + std::to_string(whole) + "mm";
    if (aligned)
        text += " 按住Ctrl可禁用水平垂直对齐";
    return text;
}

void PowerLineCreator::showTip(View3DMouseEvent* event, const std::string& text)
{
    if (!m_tip)
        return;
    // The mode comes first because the position and height that follow are read in the units it
    // sets.
    m_tip->setMetricsMode(Ogre::GMM_PIXELS);
    m_tip->setPosition(event->x + 5, event->y - 37);
    m_tip->setHeight(24);
    fitLabelToCaption(m_tip, Ogre::UTFString(text));
    m_tip->show();
}

void PowerLineCreator::hideTip()
{
    if (m_tip)
        m_tip->hide();
}

bool PowerLineCreator::mouseMoved(View3DMouseEvent* event, IView3D* view)
{
    SurfaceHit hit;
    // Off any surface the floating point stays at its last place; only the cross and tip
    // disappear.
    if (!pickSurface(event, view, hit)) {
        if (m_cross)
            m_cross->setVisible(false);
        hideTip();
        return true;
    }
    if (m_cross) {
        m_cross->setVisible(true);
        m_cross->sceneNode()->setPosition(hit.point);
        m_cross->sceneNode()->setOrientation(hit.orientation);
    }
    bool aligned = false;
    if (HomeLinePoint* point = floatingPoint())
        aligned = placePoint(point, hit, !(event->modifiers & View3DCtrl));
    showTip(event, tipText(hit.point.z, aligned));
    return true;
}

// The first press adds two points at the same place, one fixed and one floating; each later press
// on a surface adds one. A left press that misses every surface is consumed without adding a
// point.
bool PowerLineCreator::mousePressed(View3DMouseEvent* event, IView3D* view)
{
    if (event->button != View3DLeftButton)
        return false;
    SurfaceHit hit;
    if (!pickSurface(event, view, hit))
        return true;
    const bool align = !(event->modifiers & View3DCtrl);
    HomePowerLine* drawn = line();
    if (!drawn) {
        HomeDocument* document = HomeDocument::current();
        if (!document)
            return true;
        drawn = new HomePowerLine;
        // Marked before it joins the document, so it is never there as a finished line.
        drawn->setPreview(true);
        document->addEntity(drawn);
        m_line = drawn;
        placePoint(drawn->insertPoint(-1), hit, align);
    }
    HomeLinePoint* point = drawn->insertPoint(-1);
    m_floatingPoint = point;
    placePoint(point, hit, align);
    return true;
}

void PowerLineCreator::finishLine()
{
    HomePowerLine* drawn = line();
    if (!drawn)
        return;
    if (HomeLinePoint* point = floatingPoint())
        drawn->removePoint(point);
    m_floatingPoint = nullptr;
    // Two presses make three points, and two remain without the floating one, so the line is kept.
    // A single press leaves one point, which is no line.
    if (drawn->points().size() < 2) {
        drawn->destroy();
    } else {
        drawn->setPreview(false);
        if (ICommandManager* commands = ICommandManager::service())
            commands->push(new CreateEntityCommand(drawn, false));
    }
    // Letting go of the line makes the next press start a new one and keeps the destructor from
    // destroying a finished one.
    m_line = nullptr;
}

void PowerLineCreator::deactivate()
{
    WithButton3DViewHandler::deactivate();
    if (m_cross)
        m_cross->setVisible(false);
    finishLine();
    hideTip();
}
