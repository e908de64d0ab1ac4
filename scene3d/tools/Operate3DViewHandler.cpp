/*
 * Turns mouse events into the drag of one gizmo part: the press picks it and fixes a plane, and
 * moves intersect the mouse ray with that plane. Derived tools supply the picking, the plane and
 * the effect of a displacement. The root node is made on the first activation and later just shown
 * or hidden.
 */
#include "scene3d/tools/Operate3DViewHandler.h"

#include "render/scene/ViewGlobals.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

Operate3DViewHandler::~Operate3DViewHandler()
{
    // The parts were destroyed by the tool's own destructor before this one runs.
    if (m_root && ViewGlobals::sceneManager())
        ViewGlobals::sceneManager()->destroySceneNode(m_root);
}

bool Operate3DViewHandler::mousePressed(View3DMouseEvent* event, IView3D* view)
{
    if (event->button != View3DLeftButton)
        return false;
    const Ogre::Ray ray = view->cameraRayAt(event->x, event->y);
    Ogre::Vector3 hit;
    const int part = pickPart(ray, hit);
    if (part == -1)
        return false;
    m_pickedPart = part;
    m_dragging = true;
    beginDrag(m_dragPlane, hit);
    m_dragStart = hit;
    return true;
}

bool Operate3DViewHandler::mouseMoved(View3DMouseEvent* event, IView3D* view)
{
    const Ogre::Ray ray = view->cameraRayAt(event->x, event->y);
    if (m_dragging) {
        // The hit flag is not consulted: a parallel ray gives 0, a plane behind the eye a
        // negative distance, and both still give a point.
        const Ogre::Vector3 p = ray.getPoint(ray.intersects(m_dragPlane).second);
        // The displacement is counted from the press, not from the last move: points at x = 1, 1.2
        // and 1.5 give 0.2, then 0.5.
        dragBy(p - m_dragStart, m_pickedPart);
        return true;
    }
    Ogre::Vector3 hit;
    if (pickPart(ray, hit) != -1)
        event->overGizmo = true;
    return false;
}

bool Operate3DViewHandler::mouseReleased(View3DMouseEvent*, IView3D*)
{
    if (!m_dragging)
        return false;
    // Cleared before the tool's hook runs, so an abandonDrag reached from there does nothing.
    m_dragging = false;
    endDrag();
    return true;
}

void Operate3DViewHandler::activate()
{
    if (!m_root) {
        Ogre::SceneManager* scene = ViewGlobals::sceneManager();
        m_root = scene->createSceneNode();
        scene->getRootSceneNode()->addChild(m_root);
        // The root must exist by now, since tools attach their parts to it.
        buildGizmo();
    }
    m_root->setVisible(true, true);
}

void Operate3DViewHandler::deactivate()
{
    abandonDrag();
    if (m_root)
        m_root->setVisible(false, true);
}

void Operate3DViewHandler::abandonDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    restoreDragStart();
}
