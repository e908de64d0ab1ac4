#pragma once

// Whether the graphics device cannot render the 3D view: no OpenGL 3.3 core context can be
// made. Probed once, on the first call; needs the Qt application.
bool isDeviceInvalid();
