#pragma once

// Which keys are held down now, by virtual-key code. The 3D view records its key presses
// and releases here and forgets them all when it loses the focus, so a key released
// elsewhere does not stay held.
void setKeyDown(int virtualKey, bool down);
void clearKeysDown();
bool isKeyDown(int virtualKey);
