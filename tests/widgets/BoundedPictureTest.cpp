#include "support/BlankPng.h"
#include "widgets/BoundedPicture.h"

#include <gtest/gtest.h>

TEST(BoundedPicture, DecodesUpToTheSideLimitAndNothingElse)
{
    const int side = kMaxWebPictureSide;
    const struct {
        const char* why;
        QByteArray bytes;
        QSize decoded; // empty: refused
    } cases[] = {
        {"at the limit", blankPng(side, side), QSize(side, side)},
        {"a small one", blankPng(3, 2), QSize(3, 2)},
        {"a pixel too wide", blankPng(side + 1, 1), QSize()},
        {"a pixel too high", blankPng(1, side + 1), QSize()},
        {"no picture", "<html>not found</html>", QSize()},
        {"nothing", QByteArray(), QSize()},
    };
    for (const auto& c : cases) {
        const QImage image = decodeBoundedPng(c.bytes);
        EXPECT_EQ(image.size(), c.decoded.isEmpty() ? QSize(0, 0) : c.decoded) << c.why;
    }
}
