/*
 * Keeps the held keys in one process-wide set, so repeated presses need one release.
 */
#include "platform/HeldKeys.h"

#include <set>

namespace {
std::set<int>& heldKeys()
{
    static std::set<int> keys;
    return keys;
}
} // namespace

namespace HeldKeys {

void press(int virtualKey)
{
    // Code 0 is never stored, so isHeld(0) stays false.
    if (virtualKey != 0)
        heldKeys().insert(virtualKey);
}

void release(int virtualKey)
{
    heldKeys().erase(virtualKey);
}

void clear()
{
    heldKeys().clear();
}

bool isHeld(int virtualKey)
{
    return heldKeys().count(virtualKey) != 0;
}

} // namespace HeldKeys
