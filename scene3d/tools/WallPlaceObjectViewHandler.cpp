/*
 * Places wiring items on walls by way of a live preview entity. startPreview() adds the subclass's
 * item to the current document; mouseMoved() attaches it to the spot findSpot() gets from the ray
 * under the mouse, or hides it; mousePressed() turns that same item into a recorded one, then
 * starts a new preview or leaves the tool. The weak preview reference is the shared state: when it
 * is null there is nothing to place, and the event methods have to cope with that.
 */
#include "scene3d/tools/WallPlaceObjectViewHandler.h"

#include "document/home/HomeDocument.h"
#include "document/walls/HomeWall.h"
#include "document/wiring/HomePowerBox.h"
#include "document/wiring/HomePowerPanel.h"
#include "foundation/CommandManager.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/ServiceRegistry.h"
#include "render/scene/SceneProber.h"
#include "render/scene/ViewGlobals.h"
#include "scene3d/building/Wall3dObject.h"
#include "scene3d/scene/HomeScene3d.h"
#include "scene3d/tools/DistanceLabel.h"

namespace {

constexpr unsigned kWallProbeMask = 0x2;
constexpr int kEscapeKey = 27;
constexpr int kSpaceKey = 32;
constexpr int kCycledPanelTypes = 5;
constexpr float kPanelHalfSide = 0.043f;

} // namespace

WallPlaceObjectViewHandler::WallPlaceObjectViewHandler(bool showLabel, bool keepPlacing)
    : m_showLabel(showLabel), m_keepPlacing(keepPlacing)
{
}

WallPlaceObjectViewHandler::~WallPlaceObjectViewHandler()
{
    // A preview still out here was never recorded by a command, so the tool ends it itself.
    if (HomeAtWallObject* item = m_preview.get())
        item->destroy();
}

void WallPlaceObjectViewHandler::startPreview()
{
    // Without a document there is no preview, and the mouse methods then place nothing.
    HomeDocument* document = HomeDocument::current();
    if (!document)
        return;
    HomeAtWallObject* item = createPreview();
    document->addEntity(item);
    item->setPreview(true);
    m_preview = item;
}

void WallPlaceObjectViewHandler::activate()
{
    // A repeated activation keeps the preview and label that are already there.
    if (!m_preview.get())
        startPreview();
    if (m_showLabel && !m_label)
        m_label = std::make_unique<DistanceLabel>();
}

void WallPlaceObjectViewHandler::deactivate()
{
    WithButton3DViewHandler::deactivate();
    if (m_label)
        m_label->setVisible(false);
    if (HomeAtWallObject* item = m_preview.get())
        item->destroy();
    m_preview = nullptr;
}

// Fills the spot only on success; after a false return it still has the values the caller gave it.
bool WallPlaceObjectViewHandler::findSpot(View3DMouseEvent* event, IView3D* view, Spot& spot) const
{
    auto* scene = dynamic_cast<HomeScene3d*>(ServiceRegistry::instance()->getService(HomeScene3d::Identifier));
    if (!scene || !ViewGlobals::prober)
        return false;
    Ogre::Vector3 hit;
    Ogre::SceneNode* node = ViewGlobals::prober->probe(view->cameraRayAt(event->x, event->y), kWallProbeMask, &hit);
    Ogre::AxisAlignedBox bounds;
    auto* object = dynamic_cast<Wall3dObject*>(node ? scene->findObjectByNode(node, bounds) : nullptr);
    auto* wall = object ? dynamic_cast<HomeWall*>(object->entity()) : nullptr;
    if (!wall)
        return false;
    // The hit may lie on another face of the wall; only 0 and 1 can carry an item.
    const int face = object->faceOfNode(node);
    if (face != 0 && face != 1)
        return false;
    spot.wall = wall;
    spot.face = face;
    spot.position = wall->getFacePointLocal(face, hit);
    return true;
}

bool WallPlaceObjectViewHandler::mouseMoved(View3DMouseEvent* event, IView3D* view)
{
    HomeAtWallObject* item = m_preview.get();
    if (!item)
        return false;
    Spot spot;
    if (findSpot(event, view, spot)) {
        item->setVisible(true, false);
        item->attachToWall(spot.wall, spot.face, spot.position);
        if (m_label) {
            // The spot is local to the face, so it is mapped back to the world for the label,
            // which runs up from z = 0. labelHeight() is asked after attachToWall(), because the
            // panel's answer reads the item's position on the wall.
            const Ogre::Vector3 w = spot.wall->getFacePointWorld(spot.face, spot.position);
            m_label->setVisible(true);
            m_label->setPoints(Ogre::Vector3(w.x, w.y, 0), Ogre::Vector3(w.x, w.y, labelHeight()));
        }
    } else {
        if (m_label)
            m_label->setVisible(false);
        item->setVisible(false, false);
    }
    return true;
}

bool WallPlaceObjectViewHandler::mousePressed(View3DMouseEvent* event, IView3D* view)
{
    if (event->button != View3DLeftButton)
        return false;
    HomeAtWallObject* item = m_preview.get();
    Spot spot;
    // A left click away from the walls is still consumed, and the preview stays for the next try.
    if (!item || !findSpot(event, view, spot))
        return true;
    item->attachToWall(spot.wall, spot.face, spot.position);
    item->setPreview(false);
    if (ICommandManager* commands = ICommandManager::service())
        commands->push(new CreateEntityCommand(item, false));
    // The item now belongs to the design: letting go of it keeps deactivate() and the destructor
    // from destroying it.
    m_preview = nullptr;
    if (m_keepPlacing) {
        startPreview();
    } else {
        // The base answers Escape by posting the clearing of the tools, so this tool is not taken
        // out in the middle of its own mouse event.
        View3DKeyEvent escape;
        escape.virtualKey = kEscapeKey;
        WithButton3DViewHandler::keyPressed(&escape, view);
    }
    return true;
}

HomeAtWallObject* PowerBoxPlaceViewHandler::createPreview()
{
    return new HomePowerBox;
}

HomeAtWallObject* PowerPanelPlaceViewHandler::createPreview()
{
    auto* panel = new HomePowerPanel;
    // The type last chosen with Space carries over to the next preview.
    panel->setType(m_panelType);
    return panel;
}

float PowerPanelPlaceViewHandler::labelHeight()
{
    HomeAtWallObject* item = preview();
    // Half the side comes off the item's y on the wall: 0.3 gives 0.257. Without a preview the
    // height is 0.
    return item ? item->getPositionAtWall().y - kPanelHalfSide : 0.0f;
}

bool PowerPanelPlaceViewHandler::keyPressed(View3DKeyEvent* event, IView3D* view)
{
    if (event->virtualKey != kSpaceKey)
        return WallPlaceObjectViewHandler::keyPressed(event, view);
    if (auto* panel = dynamic_cast<HomePowerPanel*>(preview())) {
        // Wraps within the cycled types: 3 gives 4, and 4 gives 0.
        m_panelType = (panel->getType() + 1) % kCycledPanelTypes;
        panel->setType(m_panelType);
    }
    return true;
}
