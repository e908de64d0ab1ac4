#include "platform/HeldKeys.h"
#include "platform/VirtualKeys.h"

#include <Qt>
#include <gtest/gtest.h>

namespace {

struct KeyCase
{
    int qt;
    int virtualKey;
};

// The codes the 3D handlers and the shortcut forwarding compare against.
const KeyCase Keys[] = {
    {Qt::Key_Return, 13}, {Qt::Key_Shift, 16}, {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
    {Qt::Key_Escape, 27}, {Qt::Key_Space, 32}, {Qt::Key_Left, 37},    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},  {Qt::Key_Down, 40},  {Qt::Key_Delete, 46},  {Qt::Key_0, 0x30},
    {Qt::Key_9, 0x39},    {Qt::Key_A, 0x41},   {Qt::Key_W, 0x57},     {Qt::Key_Z, 0x5A},
    {Qt::Key_F1, 0x70},   {Qt::Key_F12, 0x7B}, {Qt::Key_Minus, 0xBD}, {Qt::Key_Equal, 0xBB},
};

} // namespace

TEST(VirtualKeysTest, QtKeysMapToVirtualKeysAndBack)
{
    for (const KeyCase& key : Keys) {
        SCOPED_TRACE(key.virtualKey);
        EXPECT_EQ(virtualKeyFromQtKey(key.qt), key.virtualKey);
        EXPECT_EQ(qtKeyFromVirtualKey(key.virtualKey), key.qt);
    }
}

TEST(VirtualKeysTest, KeysThatShareACodeOrHaveNoneAreHandledAtTheEdges)
{
    EXPECT_EQ(virtualKeyFromQtKey(Qt::Key_Enter), 13);
    EXPECT_EQ(virtualKeyFromQtKey(Qt::Key_Plus), 0xBB);
    // One past each range has no code of its own.
    EXPECT_EQ(virtualKeyFromQtKey(Qt::Key_Colon), 0);
    EXPECT_EQ(virtualKeyFromQtKey(Qt::Key_BracketLeft), 0);
    EXPECT_EQ(virtualKeyFromQtKey(Qt::Key_F25), 0);
    EXPECT_EQ(virtualKeyFromQtKey(Qt::Key_Tab), 0);
    EXPECT_EQ(qtKeyFromVirtualKey(0), 0);
    EXPECT_EQ(qtKeyFromVirtualKey(0x88), 0);
}

TEST(HeldKeysTest, PressReleaseAndClear)
{
    HeldKeys::clear();
    HeldKeys::press(0x57);
    HeldKeys::press(16);
    HeldKeys::press(0); // a key without a code is never held
    EXPECT_TRUE(HeldKeys::isHeld(0x57));
    EXPECT_TRUE(HeldKeys::isHeld(16));
    EXPECT_FALSE(HeldKeys::isHeld(0));
    HeldKeys::release(0x57);
    EXPECT_FALSE(HeldKeys::isHeld(0x57));
    EXPECT_TRUE(HeldKeys::isHeld(16));
    HeldKeys::clear();
    EXPECT_FALSE(HeldKeys::isHeld(16));
}
