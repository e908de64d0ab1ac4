#include "platform/KeyState.h"

#include <unordered_set>

namespace {
std::unordered_set<int>& heldKeys()
{
    static std::unordered_set<int> keys;
    return keys;
}
} // namespace

void setKeyDown(int virtualKey, bool down)
{
    if (down)
        heldKeys().insert(virtualKey);
    else
        heldKeys().erase(virtualKey);
}

void clearKeysDown()
{
    heldKeys().clear();
}

bool isKeyDown(int virtualKey)
{
    return heldKeys().count(virtualKey) != 0;
}
