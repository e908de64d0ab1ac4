#pragma once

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
            if (void* movable = answer(Movable3DEntityId)) {
                m_service.setHandler(&move, 1);
                move.setTarget(s, static_cast<IMovable3DEntity*>(movable));
            } else {
                m_service.removeHandler(&move, 1);
            }
            if (answer(MovableInPlaneEntityId)) {
                m_service.setHandler(&moveInPlane, 1);
                moveInPlane.setTarget(s);
            } else {
                m_service.removeHandler(&moveInPlane, 1);
            }
        } else if (m_mode == Rotate) {
            if (void* rotatable = answer(Rotatable3DEntityId)) {
                m_service.setHandler(&rotate, 1);
                rotate.setTarget(static_cast<IRotatable3DEntity*>(rotatable), s);
            } else {
                rotate.clearTarget();
                m_service.removeHandler(&rotate, 1);
            }
        } else {
            if (void* resizable = answer(Resizable3DEntityId)) {
                m_service.setHandler(&scale, 1);
                scale.setTarget(static_cast<IResizable3DEntity*>(resizable), e);
            } else {
                m_service.removeHandler(&scale, 1);
            }
            if (answer(ResizableInPlaneEntityId)) {
                m_service.setHandler(&resizeInPlane, 1);
                resizeInPlane.setTarget(s);
            } else {
                m_service.removeHandler(&resizeInPlane, 1);
            }
        }
    }

    IView3DService& m_service;
    Mode m_mode;
};
