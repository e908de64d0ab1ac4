#pragma once

#include "foundation/DeferredCallQueue.h"
#include "foundation/ServiceRegistry.h"
#include "render/engine/IView3DService.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "scene3d/tools/Object3DEditor.h"
#include "scene3d/tools/Select3DViewHandler.h"
#include "ui/Toolbar3dTools.h"

// What the 3D toolbar does with a selection in one of its operate modes, through the toolbar's
// own table of tools: the select tool sits in slot 2, and on every selection change slot 1
// gets the mode's tool that the selected entity supports, bound to it, or loses the tools it
// no longer supports. The tools are made and ended while the engine runs.
class OperateRouting
{
public:
    enum Mode { Move = ModeMove, Rotate = ModeRotate, Scale = ModeScale };

    OperateRouting(IView3DService& service, Mode mode) : m_service(service), m_mode(mode)
    {
        ServiceRegistry::instance()->registerService(&editor, Object3DEditor::Identifier);
        editor.selectionChanged.connect(this, &OperateRouting::onSelectionChanged);
        m_service.setHandler(&select, 2);
    }
    ~OperateRouting()
    {
        m_service.setHandler(nullptr, 1);
        m_service.setHandler(nullptr, 2);
        editor.selectionChanged.disconnect(this, &OperateRouting::onSelectionChanged);
        ServiceRegistry::instance()->registerService(nullptr, Object3DEditor::Identifier);
    }
    OperateRouting(const OperateRouting&) = delete;
    OperateRouting& operator=(const OperateRouting&) = delete;

    void choose(ObjectBase3d* object) { editor.select(object, object ? object->sceneNode() : nullptr, nullptr); }

    // Escape as the view hands it on, then the next application tick.
    void pressEscape()
    {
        View3DKeyEvent escape;
        escape.virtualKey = 27;
        m_service.keyPressed(&escape);
        DeferredCallQueue::run();
    }
    // A left-button release after a move there, both through the view service's slots.
    void moveAndRelease(int x, int y)
    {
        View3DMouseEvent e;
        e.x = x;
        e.y = y;
        m_service.mouseMoved(&e);
        e.button = View3DLeftButton;
        m_service.mouseReleased(&e);
    }

    Object3DEditor editor;
    Select3DViewHandler select;
    OperateTools tools{kToolbar3dTools};
    Move3DViewHandler& move = *tools.tool<Move3DViewHandler>();
    MoveInPlaneHandler& moveInPlane = *tools.tool<MoveInPlaneHandler>();
    ResizeInPlaneHandler& resizeInPlane = *tools.tool<ResizeInPlaneHandler>();
    Rotate3DViewHandler& rotate = *tools.tool<Rotate3DViewHandler>();
    Scale3DViewHandler& scale = *tools.tool<Scale3DViewHandler>();

private:
    void onSelectionChanged(Ogre::SceneNode*, Ogre::SubEntity*) { tools.route(m_service, m_mode, editor.selected()); }

    IView3DService& m_service;
    Mode m_mode;
};
