#pragma once

// Windows virtual-key codes for the keys the program's handlers compare: Enter 13, Shift 16,
// Ctrl 17, Alt 18, Escape 27, Space 32, arrows 37-40 (left, up, right, down), Delete 46,
// digits 0x30+, letters 0x41+, F1-F24 0x70+, minus 0xBD, equal and plus 0xBB. Other keys have
// none (0).
int virtualKeyFromQtKey(int qtKey);
// The Qt key of a code above, or 0 for a code without one. Letters give the upper-case key,
// 0xBB gives the equal key.
int qtKeyFromVirtualKey(int virtualKey);
