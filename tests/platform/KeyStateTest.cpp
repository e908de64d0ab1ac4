#include "platform/HeldKeys.h"
#include "platform/KeyState.h"

#include <gtest/gtest.h>

TEST(KeyState, HeldFromPressUntilReleaseOrFocusLoss)
{
    HeldKeys::clear();
    EXPECT_FALSE(isKeyDown('W'));
    HeldKeys::press('W');
    HeldKeys::press('A');
    EXPECT_TRUE(isKeyDown('W'));
    EXPECT_FALSE(isKeyDown('S'));

    HeldKeys::release('W');
    EXPECT_FALSE(isKeyDown('W'));
    EXPECT_TRUE(isKeyDown('A'));

    // Focus lost: a key released in another window must not stay held.
    HeldKeys::clear();
    EXPECT_FALSE(isKeyDown('A'));
}
