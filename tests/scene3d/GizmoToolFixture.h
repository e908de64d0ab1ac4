#pragma once

#include "PlacedObject3d.h"
#include "SceneCounts.h"
#include "ViewInputFixture.h"

#include "document/contents/HomeObject.h"
#include "foundation/WeakRef.h"
#include "scene3d/building/HouseBox.h"
#include "scene3d/scene/ObjectBase3d.h"

#include <OgreEntity.h>
#include <OgreMeshManager.h>

#include <QPoint>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

// A view that answers one given ray wherever the mouse is.
struct FixedRayView : IView3D
{
    Ogre::Ray cameraRayAt(int, int) override { return ray; }
    Ogre::Vector2 viewportPointAt(int, int) override { return {}; }
    void takeKeyboard() override {}
    Ogre::Ray ray;
};

// The headless engine with the main camera of an 800 x 600 window, looking along +y from
// 10 m in front of the origin, and a furniture object with the box (-0.5, -0.5, 0)-(0.5, 0.5, 1)
// at the origin. Pixels sent to the tools are rounded from screen projections of gizmo
// points.
class GizmoToolFixture : public ViewInputFixture
{
protected:
    void SetUp() override
    {
        ViewInputFixture::SetUp();
        lookFrom(Ogre::Vector3(0, -10, 0.5f), Ogre::Vector3(0, 1, 0));
        entity = makeObject(Ogre::AxisAlignedBox(-0.5f, -0.5f, 0, 0.5f, 0.5f, 1));
        object = show(entity);
    }
    void TearDown() override
    {
        for (auto& shown : objects) {
            if (shown)
                shown->destroy();
        }
        objects.clear();
        for (auto& made : entities) {
            if (made)
                made->destroy();
        }
        entities.clear();
        ViewInputFixture::TearDown();
    }

    HomeObject* makeObject(const Ogre::AxisAlignedBox& box)
    {
        auto* made = new HomeObject;
        made->setModelBounds(box);
        entities.push_back(made);
        return made;
    }
    PlacedObject3d* show(HomeObject* shown)
    {
        auto* made = new PlacedObject3d(shown);
        made->initialise();
        objects.push_back(made);
        return made;
    }

    void lookFrom(const Ogre::Vector3& position, const Ogre::Vector3& direction)
    {
        // The direction first: gizmos follow the announcement of the move.
        ViewGlobals::setCameraDirection(direction);
        ViewGlobals::setCameraPosition(position);
    }

    // The pixel nearest to the world point's projection into the 800 x 600 window.
    static QPoint pixelOf(const Ogre::Vector3& point)
    {
        const Ogre::Camera* camera = ViewGlobals::camera;
        const Ogre::Vector3 ndc = camera->getProjectionMatrix() * (camera->getViewMatrix() * point);
        return QPoint(int(std::lround((ndc.x + 1) * 400)), int(std::lround((1 - ndc.y) * 300)));
    }
    // The point the ray of a pixel meets on a plane.
    Ogre::Vector3 onPlane(const QPoint& pixel, const Ogre::Plane& plane)
    {
        const Ogre::Ray ray = view.cameraRayAt(pixel.x(), pixel.y());
        return ray.getPoint(ray.intersects(plane).second);
    }

    void press(IView3DEventHandler& tool, const QPoint& p, int button = View3DLeftButton, bool* consumed = nullptr)
    {
        View3DMouseEvent e = mouse(p.x(), p.y(), button);
        const bool taken = tool.mousePressed(&e, &view);
        if (consumed)
            *consumed = taken;
    }
    bool moveTo(IView3DEventHandler& tool, const QPoint& p, bool* overGizmo = nullptr)
    {
        View3DMouseEvent e = mouse(p.x(), p.y());
        const bool taken = tool.mouseMoved(&e, &view);
        if (overGizmo)
            *overGizmo = e.overGizmo;
        return taken;
    }
    bool release(IView3DEventHandler& tool, const QPoint& p, int button = View3DLeftButton)
    {
        View3DMouseEvent e = mouse(p.x(), p.y(), button);
        return tool.mouseReleased(&e, &view);
    }

    SceneCounts sceneCounts() { return ::sceneCounts(scene); }

    HomeObject* entity = nullptr;
    PlacedObject3d* object = nullptr;
    std::vector<WeakRef<HomeObject>> entities;
    std::vector<WeakRef<PlacedObject3d>> objects;
};
