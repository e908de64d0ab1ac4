#pragma once

// The keys held down now, by virtual-key code: the views record presses and releases that
// are not auto-repeats and forget everything when they lose focus, since releases outside
// the program never reach it.
namespace HeldKeys {
void press(int virtualKey);
void release(int virtualKey);
void clear();
bool isHeld(int virtualKey);
} // namespace HeldKeys
