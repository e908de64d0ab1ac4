#pragma once

#include <cstdint>

// Modifier bits of the 3D input records.
enum View3DModifier : int32_t {
    View3DCtrl = 1,
    View3DShift = 2,
    View3DAlt = 4,
};

// Buttons of the 3D mouse records.
enum View3DButton : int32_t {
    View3DLeftButton = 1,
    View3DRightButton = 2,
    View3DMiddleButton = 4,
};

// One mouse message of the render window. x and y are render-window pixels (negative left of
// or above the window while a drag holds the pointer); button is set in press and release
// records only, wheelDelta in wheel records only (120 a notch, positive away from the user).
struct View3DMouseEvent
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t button = 0;
    int32_t wheelDelta = 0;
    int32_t modifiers = 0;
    // Set by a gizmo tool during a move over one of its parts, so later slots show no hover.
    bool overGizmo = false;
};

// One key press of the render window, as a Windows virtual-key code.
struct View3DKeyEvent
{
    int32_t virtualKey = 0;
    int32_t modifiers = 0;
};
