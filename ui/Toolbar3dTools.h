#pragma once

#include "foundation/EntityInterfaces.h"
#include "scene3d/scene/ObjectBase3d.h"
#include "scene3d/tools/Move3DViewHandler.h"
#include "scene3d/tools/MoveInPlaneHandler.h"
#include "scene3d/tools/OperateTools.h"
#include "scene3d/tools/ResizeInPlaneHandler.h"
#include "scene3d/tools/Rotate3DViewHandler.h"
#include "scene3d/tools/Scale3DViewHandler.h"

// The 3D toolbar's operate modes.
enum OperateMode { ModeNone = 0, ModeSelect = 1, ModeMove = 2, ModeRotate = 3, ModeScale = 4 };

// The operate modes of the 3D toolbar (`q3dopwidget`), one row per gizmo tool: while a mode is
// on, the select tool sits in slot 2 and slot 1 follows the selection with the mode's tool that
// the selected entity supports. A new tool is a row here and its handler; a new mode also has
// a checkable button of the row's name in the toolbar's form.
inline const std::vector<OperateTool> kToolbar3dTools = {
    {ModeSelect, "_btnSelect"},
    operateTool<Move3DViewHandler>(ModeMove, "_btnMove", Movable3DEntityId,
                                   [](Move3DViewHandler& tool, const OperateTarget& target) {
                                       tool.setTarget(target.object, target.as<IMovable3DEntity>());
                                   }),
    // Items on a wall move in its plane, in place of the 3D move when an item answers both.
    operateTool<MoveInPlaneHandler>(ModeMove, "_btnMove", MovableInPlaneEntityId,
                                    [](MoveInPlaneHandler& tool, const OperateTarget& target) {
                                        tool.setTarget(target.object);
                                    }),
    operateTool<Rotate3DViewHandler>(ModeRotate, "_btnRotate", Rotatable3DEntityId,
                                     [](Rotate3DViewHandler& tool, const OperateTarget& target) {
                                         // The entity answers the turn: its fields are what undo gives back.
                                         tool.setTarget(target.as<IRotatable3DEntity>(), target.entity);
                                     },
                                     [](Rotate3DViewHandler& tool) { tool.clearTarget(); }),
    operateTool<Scale3DViewHandler>(ModeScale, "_btnScale", Resizable3DEntityId,
                                    [](Scale3DViewHandler& tool, const OperateTarget& target) {
                                        tool.setTarget(target.as<IResizable3DEntity>(), target.entity);
                                    }),
    operateTool<ResizeInPlaneHandler>(ModeScale, "_btnScale", ResizableInPlaneEntityId,
                                      [](ResizeInPlaneHandler& tool, const OperateTarget& target) {
                                          tool.setTarget(target.object);
                                      }),
};
