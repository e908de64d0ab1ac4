/*
 * Sets up one furniture object in front of a known camera and turns world points into the mouse
 * events that gizmo tools receive. A test projects a gizmo point with pixelOf, sends that pixel
 * through press, moveTo and release, and uses rayAt or onPlane to learn which world point the
 * pixel really stands for. Entities and their 3D objects are tracked by weak references, so a test
 * may destroy them itself.
 */
#pragma once

#include "scene3d/PlacedObject3d.h"
#include "scene3d_view/SceneViewFixture.h"

#include "foundation/CommandManager.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/WeakRef.h"

#include <QPoint>

#include <cmath>
#include <vector>

// The started 3D view with the undo list and the camera looking along +y from 10 m in front of
// a furniture object at the origin. Pixels sent are rounded from screen projections of gizmo
// points.
class GlGizmoFixture : public SceneViewFixture
{
protected:
    void SetUp() override
    {
        SceneViewFixture::SetUp();
        ServiceRegistry::instance()->registerService(&commands, ICommandManager::serviceId);
        // The view looks level from a height of 0.5, the middle of the object, whose box runs from
        // z 0 to 1.
        lookFrom(Ogre::Vector3(0, -10, 0.5f), Ogre::Vector3(0, 1, 0));
        entity = makeObject();
        object = show(entity);
    }
    void TearDown() override
    {
        // The 3D objects go before the entities they were made from, and both go before the base
        // class ends the view. A reference is empty if the test has already destroyed its object.
        for (auto& shown : objects) {
            if (shown)
                shown->destroy();
        }
        for (auto& made : entities) {
            if (made)
                made->destroy();
        }
        SceneViewFixture::TearDown();
    }

    HomeObject* makeObject()
    {
        auto* made = new HomeObject;
        made->setModelBounds(Ogre::AxisAlignedBox(-0.5f, -0.5f, 0, 0.5f, 0.5f, 1));
        entities.emplace_back(made);
        return made;
    }
    PlacedObject3d* show(HomeObject* shown)
    {
        auto* made = new PlacedObject3d(shown);
        made->initialise();
        objects.emplace_back(made);
        return made;
    }
    void lookFrom(const Ogre::Vector3& position, const Ogre::Vector3& direction)
    {
        ViewGlobals::setCameraDirection(direction);
        ViewGlobals::setCameraPosition(position);
    }
    static QPoint pixelOf(const Ogre::Vector3& point)
    {
        const Ogre::Vector2 p = ViewGlobals::worldToScreen(point);
        // Rounding moves the point by up to half a pixel on each axis, so exact expectations
        // should start from onPlane of this pixel, not from the original point.
        return QPoint(int(std::lround(p.x)), int(std::lround(p.y)));
    }
    Ogre::Ray rayAt(const QPoint& p) { return view->cameraRayAt(p.x(), p.y()); }
    Ogre::Vector3 onPlane(const QPoint& pixel, const Ogre::Plane& plane)
    {
        const Ogre::Ray ray = rayAt(pixel);
        // Only the distance is used, not the hit flag, so the pixel's ray has to meet the plane.
        // For a ray parallel to it the distance is 0 and the result is the ray's origin.
        return ray.getPoint(ray.intersects(plane).second);
    }
    static View3DMouseEvent mouse(const QPoint& p, int button = 0)
    {
        View3DMouseEvent e;
        e.x = p.x();
        e.y = p.y();
        e.button = button;
        return e;
    }
    void press(IView3DEventHandler& tool, const QPoint& p, int button = View3DLeftButton, bool* consumed = nullptr)
    {
        View3DMouseEvent e = mouse(p, button);
        const bool taken = tool.mousePressed(&e, view);
        // The tool's answer goes out through a pointer, so that tests which don't need it can
        // leave it out.
        if (consumed)
            *consumed = taken;
    }
    bool moveTo(IView3DEventHandler& tool, const QPoint& p)
    {
        View3DMouseEvent e = mouse(p);
        return tool.mouseMoved(&e, view);
    }
    bool release(IView3DEventHandler& tool, const QPoint& p, int button = View3DLeftButton)
    {
        View3DMouseEvent e = mouse(p, button);
        return tool.mouseReleased(&e, view);
    }

    ICommandManager commands;
    HomeObject* entity = nullptr;
    PlacedObject3d* object = nullptr;
    std::vector<WeakRef<HomeObject>> entities;
    std::vector<WeakRef<PlacedObject3d>> objects;
};
