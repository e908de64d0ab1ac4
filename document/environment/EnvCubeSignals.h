#pragma once

#include "foundation/Signal.h"

#include <QString>

// Process-wide signals that tie reflection cubes to the materials that mirror them; each
// carries the cube's guid.
// A cube's cube map has just been captured again.
Signal<void(QString)>& envCubeUpdated();
// A cube's position, box scale or capture point changed.
Signal<void(QString)>& envCubeChanged();
