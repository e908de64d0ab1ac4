#pragma once

#include "foundation/Signal.h"
#include "render/scene/IView3DEventHandler.h"
#include "scene3d/materials/TargetBinding.h"
#include "scene3d/scene/ObjectBase3d.h"

class HomeScene3d;
class Object3DEditor;

// The click-selection tool of the 3D view: a left click selects the object under the
// pointer, a move highlights it, Escape clears the selection. It may sit in its slot before
// the engine starts; it picks with the engine's prober of the moment.
class Select3DViewHandler : public IView3DEventHandler
{
public:
    Signal<void()> deactivated;

    Select3DViewHandler();
    ~Select3DViewHandler() override;

    bool mousePressed(View3DMouseEvent* event, IView3D* view) override;
    bool mouseMoved(View3DMouseEvent* event, IView3D* view) override;
    bool keyPressed(View3DKeyEvent* event, IView3D* view) override;
    void pointerLeft(IView3D* view) override;
    void deactivate() override;

    ObjectBase3d* hovered() const { return m_hover.target(); }

private:
    // The object under the pixel and the hit part; null when nothing selectable is there.
    ObjectBase3d* pick(IView3D* view, int x, int y, Ogre::SceneNode** node, Ogre::SubEntity** part);
    void dropHover();
    void onHoverAliveChanged(bool alive);
    void onHoverContentChanged();
    void onHoverDestroyed(DestroySender*);
    Object3DEditor* editor();
    HomeScene3d* scene();

    TargetBinding<ObjectBase3d> m_hover;
    Object3DEditor* m_editor = nullptr;
    HomeScene3d* m_scene = nullptr;
};
