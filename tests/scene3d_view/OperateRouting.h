#pragma once

#include "foundation/DeferredCallQueue.h"
#include "foundation/EntityInterfaces.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/ServiceRegistry.h"
#include "render/IView3DService.h"
#include "scene3d/Move3DViewHandler.h"
#include "scene3d/MoveInPlaneHandler.h"
#include "scene3d/Object3DEditor.h"
#include "scene3d/ObjectBase3d.h"
#include "scene3d/ResizeInPlaneHandler.h"
#include "scene3d/Rotate3DViewHandler.h"
#include "scene3d/Scale3DViewHandler.h"
#include "scene3d/Select3DViewHandler.h"

// What the 3D toolbar does with a selection in one operate mode (2 move, 3 rotate, 4 scale):
// the select tool sits in slot 2, and on every selection change slot 1 gets the mode's tool
// that the selected entity supports, bound to it, or loses the tools it no longer supports.
// The tools are made and ended while the engine runs.
class OperateRouting
{
public:
    enum Mode { Move = 2, Rotate = 3, Scale = 4 };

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
    Move3DViewHandler move;
    MoveInPlaneHandler moveInPlane;
    ResizeInPlaneHandler resizeInPlane;
    Rotate3DViewHandler rotate;
    Scale3DViewHandler scale;

private:
    void onSelectionChanged(Ogre::SceneNode*, Ogre::SubEntity*) { refresh(); }

    // The rows of a mode in order; a later row that applies replaces the earlier one's tool.
    void refresh()
    {
        ObjectBase3d* s = editor.selected();
        HomeEntityBase* e = s ? s->entity() : nullptr;
        auto answer = [e](int id) { return e ? e->queryInterface(id) : nullptr; };
        if (m_mode == Move) {
            row(move, answer(Movable3DEntityId), [&](void* i) { move.setTarget(s, static_cast<IMovable3DEntity*>(i)); });
            row(moveInPlane, answer(MovableInPlaneEntityId), [&](void*) { moveInPlane.setTarget(s); });
        } else if (m_mode == Rotate) {
            void* rotatable = answer(Rotatable3DEntityId);
            if (!rotatable)
                rotate.clearTarget();
            row(rotate, rotatable, [&](void* i) { rotate.setTarget(static_cast<IRotatable3DEntity*>(i), s); });
        } else {
            row(scale, answer(Resizable3DEntityId), [&](void* i) { scale.setTarget(static_cast<IResizable3DEntity*>(i), e); });
            row(resizeInPlane, answer(ResizableInPlaneEntityId), [&](void*) { resizeInPlane.setTarget(s); });
        }
    }
    // The tool takes slot 1 and its target when the entity answers the row's interface, and
    // leaves the slot otherwise.
    template <class Bind>
    void row(IView3DEventHandler& tool, void* answered, Bind bind)
    {
        if (!answered) {
            m_service.removeHandler(&tool, 1);
            return;
        }
        m_service.setHandler(&tool, 1);
        bind(answered);
    }

    IView3DService& m_service;
    Mode m_mode;
};
