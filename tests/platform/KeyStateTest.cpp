#include "platform/KeyState.h"

#include <gtest/gtest.h>

TEST(KeyState, HeldUntilReleasedOrCleared)
{
    clearKeysDown();
    EXPECT_FALSE(isKeyDown('W'));
    setKeyDown('W', true);
    setKeyDown('A', true);
    EXPECT_TRUE(isKeyDown('W'));
    EXPECT_FALSE(isKeyDown('S'));

    setKeyDown('W', false);
    EXPECT_FALSE(isKeyDown('W'));
    EXPECT_TRUE(isKeyDown('A'));

    // Focus lost: a key released in another window must not stay held.
    clearKeysDown();
    EXPECT_FALSE(isKeyDown('A'));
}

TEST(KeyState, RepeatedPressNeedsOneRelease)
{
    clearKeysDown();
    setKeyDown('D', true);
    setKeyDown('D', true); // auto-repeat
    setKeyDown('D', false);
    EXPECT_FALSE(isKeyDown('D'));
}
