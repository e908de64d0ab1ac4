#pragma once

#include "foundation/WeakRef.h"
#include "scene3d/tools/WithButton3DViewHandler.h"

#include "foundation/geometry/Vector2.h"

#include <OgreVector.h>

#include <memory>

class DistanceLabel;
class HomeAtWallObject;
class HomeWall;

// The 3D tools that hang wiring items on the long faces of walls: a preview item follows the
// mouse over wall faces and a click records it. The preview is held weakly, as New or Open
// may end it while the tool runs.
class WallPlaceObjectViewHandler : public WithButton3DViewHandler
{
public:
    WallPlaceObjectViewHandler(bool showLabel, bool keepPlacing);
    ~WallPlaceObjectViewHandler() override;

    bool mousePressed(View3DMouseEvent* event, IView3D* view) override;
    bool mouseMoved(View3DMouseEvent* event, IView3D* view) override;
    void activate() override;
    void deactivate() override;

    // A new item of the tool's kind, not yet in a document.
    virtual HomeAtWallObject* createPreview() = 0;
    // Where the label measures up to from the floor.
    virtual float labelHeight() { return 0; }

    HomeAtWallObject* preview() const { return m_preview.get(); }
    DistanceLabel* label() const { return m_label.get(); }

private:
    struct Spot {
        HomeWall* wall = nullptr;
        int face = -1;
        Vector2 position;
    };
    // The long wall face under the mouse and the position on it.
    bool findSpot(View3DMouseEvent* event, IView3D* view, Spot& spot) const;
    void startPreview();

    WeakRef<HomeAtWallObject> m_preview;
    const bool m_showLabel;
    const bool m_keepPlacing;
    std::unique_ptr<DistanceLabel> m_label;
};

class PowerBoxPlaceViewHandler : public WallPlaceObjectViewHandler
{
public:
    PowerBoxPlaceViewHandler() : WallPlaceObjectViewHandler(false, false) {}
    HomeAtWallObject* createPreview() override;
};

class PowerPanelPlaceViewHandler : public WallPlaceObjectViewHandler
{
public:
    PowerPanelPlaceViewHandler() : WallPlaceObjectViewHandler(true, true) {}
    HomeAtWallObject* createPreview() override;
    // The panel's lower edge.
    float labelHeight() override;
    // Space turns the preview to the next of the first five types.
    bool keyPressed(View3DKeyEvent* event, IView3D* view) override;

    int panelType() const { return m_panelType; }

private:
    int m_panelType = 0;
};
