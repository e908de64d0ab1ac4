#pragma once

#include "foundation/WeakRef.h"
#include "scene3d/tools/WithButton3DViewHandler.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <memory>
#include <string>

class HomeEntityBase;
class HomeLinePoint;
class HomePowerLine;
class HomeWall;
class LineObject;

namespace Ogre {
class OverlayElement;
}

// The 3D tool that draws a power line on wall faces, floors and ceilings: each click fixes the
// point under the mouse and starts a new one that follows the mouse; the line is recorded as
// one undoable step when the tool ends. Near the previous point a new one snaps level or plumb
// unless Ctrl is held. The line and its moving point are held weakly, as New or Open may end
// them while the tool runs.
class PowerLineCreator : public WithButton3DViewHandler
{
public:
    PowerLineCreator();
    ~PowerLineCreator() override;

    bool mousePressed(View3DMouseEvent* event, IView3D* view) override;
    bool mouseMoved(View3DMouseEvent* event, IView3D* view) override;
    void activate() override;
    void deactivate() override;

    // Where a surface under the mouse was met and how a point lying there is turned.
    struct SurfaceHit {
        Ogre::Vector3 point;
        Ogre::Quaternion orientation;
        HomeWall* wall = nullptr;
        int face = -1;
    };
    // Hangs the point on the wall face or places it freely at the hit; with align set, snaps
    // each coordinate within 0.1 m of the previous point's on the same kind of surface.
    // Returns whether any coordinate snapped.
    static bool placePoint(HomeLinePoint* point, const SurfaceHit& hit, bool align);
    // The tip's text for a surface point at that height (metres).
    static std::string tipText(float height, bool aligned);

    HomePowerLine* line() const;
    HomeLinePoint* floatingPoint() const;
    const LineObject* cross() const { return m_cross.get(); }
    Ogre::OverlayElement* heightTip() const { return m_tip; }

private:
    bool pickSurface(View3DMouseEvent* event, IView3D* view, SurfaceHit& hit) const;
    void showTip(View3DMouseEvent* event, const std::string& text);
    void hideTip();
    void finishLine();

    WeakRef<HomeEntityBase> m_line;
    WeakRef<HomeEntityBase> m_floatingPoint;
    std::unique_ptr<LineObject> m_cross;
    Ogre::OverlayElement* m_tip = nullptr;
};
