#pragma once

#include "foundation/Signal.h"

// Emitted by the cube-map capture with 0 before it renders and 1 when it has finished; the
// view's helpers (grid, axis marker) hide while a capture runs.
extern Signal<void(int)> captureStateChanged;
