#pragma once

#include <QString>

// The tip shown while a wall is drawn along an axis.
inline QString textWallThicknessTip()
{
    return QStringLiteral("按住 Shift 操作滚轮可改变墙厚度");
}

// The tip over a wall end that a room corner will join.
inline QString textJoinTip()
{
    return QStringLiteral("连接");
}

// The tip of a room corner refused because the room's edges would cross.
inline QString textAreaEdgesCross()
{
    return QStringLiteral("区域的边线不能交叉");
}
