#pragma once

#include <QString>

// The tip shown while a wall is drawn along an axis.
inline QString textWallThicknessTip()
{
    return QStringLiteral("按住 Shift 操作滚轮可改变墙厚度");
}
