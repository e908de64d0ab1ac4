#pragma once

#include <functional>

// The main window asks this before the 3D and 2D+3D modes: true refuses them, because the
// graphics device cannot render the 3D view. The engine installs its device check at
// start-up; until it does, the device counts as usable.
bool refuses3DView();
// Replaces the check; an empty function restores "usable".
void setDeviceInvalidCheck(std::function<bool()> check);
