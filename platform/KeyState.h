#pragma once

// Whether the key (a virtual-key code) is held down now, as the held-key table knows it.
// The 3D camera samples its movement keys through this.
bool isKeyDown(int virtualKey);
