/*
 * Answers from the held-key table alone, without asking the system.
 */
#include "platform/KeyState.h"

#include "platform/HeldKeys.h"

bool isKeyDown(int virtualKey)
{
    return HeldKeys::isHeld(virtualKey);
}
