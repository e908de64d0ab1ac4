#include "platform/VirtualKeys.h"

#include <Qt>

namespace {

struct KeyPair
{
    int qt;
    int virtualKey;
};

// Keys outside the contiguous ranges. Plus shares its code with equal (one physical key).
const KeyPair SingleKeys[] = {
    {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Shift, 16}, {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},    {Qt::Key_Escape, 27}, {Qt::Key_Space, 32}, {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},     {Qt::Key_Right, 39},  {Qt::Key_Down, 40},  {Qt::Key_Delete, 46},
    {Qt::Key_Minus, 0xBD}, {Qt::Key_Equal, 0xBB}, {Qt::Key_Plus, 0xBB},
};

struct KeyRange
{
    int qtFirst;
    int virtualFirst;
    int count;
};

const KeyRange Ranges[] = {
    {Qt::Key_0, 0x30, 10},
    {Qt::Key_A, 0x41, 26},
    {Qt::Key_F1, 0x70, 24},
};

} // namespace

int virtualKeyFromQtKey(int qtKey)
{
    for (const KeyPair& pair : SingleKeys) {
        if (pair.qt == qtKey)
            return pair.virtualKey;
    }
    for (const KeyRange& range : Ranges) {
        if (qtKey >= range.qtFirst && qtKey < range.qtFirst + range.count)
            return range.virtualFirst + (qtKey - range.qtFirst);
    }
    return 0;
}

int qtKeyFromVirtualKey(int virtualKey)
{
    for (const KeyPair& pair : SingleKeys) {
        if (pair.virtualKey == virtualKey)
            return pair.qt;
    }
    for (const KeyRange& range : Ranges) {
        if (virtualKey >= range.virtualFirst && virtualKey < range.virtualFirst + range.count)
            return range.qtFirst + (virtualKey - range.virtualFirst);
    }
    return 0;
}
