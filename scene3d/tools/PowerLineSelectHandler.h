#pragma once

#include "foundation/WeakRef.h"
#include "scene3d/tools/WithButton3DViewHandler.h"

#include <OgreColourValue.h>
#include <OgreRay.h>

#include <memory>
#include <vector>

class HomeEntityBase;
class HomeLineBase;
class LineObject;

// The 3D tool that highlights the power line under the mouse, picks one with a click and
// deletes the picked one with Delete as an undoable step. Lines are held weakly: undo, redo
// and deletion may end any of them while the tool is active.
class PowerLineSelectHandler : public WithButton3DViewHandler
{
public:
    PowerLineSelectHandler();
    ~PowerLineSelectHandler() override;

    bool mousePressed(View3DMouseEvent* event, IView3D* view) override;
    bool mouseMoved(View3DMouseEvent* event, IView3D* view) override;
    bool keyPressed(View3DKeyEvent* event, IView3D* view) override;
    void pointerLeft(IView3D* view) override;
    void activate() override;
    void deactivate() override;

    HomeEntityBase* picked() const { return m_picked.get(); }
    const LineObject* hoverHighlight() const { return m_hover.get(); }
    const LineObject* selectionHighlight() const { return m_selection.get(); }

    // The first alive line (in list order) that passes within 0.1 m of the ray's first 20 m.
    static HomeLineBase* lineAlong(const Ogre::Ray& ray, const std::vector<WeakRef<HomeEntityBase>>& lines);

private:
    void show(HomeEntityBase* line, std::unique_ptr<LineObject>& highlight, size_t& capacity,
              const Ogre::ColourValue& colour, unsigned short priority);
    void hideAll();

    std::vector<WeakRef<HomeEntityBase>> m_lines;
    WeakRef<HomeEntityBase> m_picked;
    std::unique_ptr<LineObject> m_hover;
    std::unique_ptr<LineObject> m_selection;
    size_t m_hoverCapacity = 0;
    size_t m_selectionCapacity = 0;
};
