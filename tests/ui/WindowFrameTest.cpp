#include "ui/WindowFrame.h"

#include <gtest/gtest.h>

TEST(WindowFrame, BorderHitTestFollowsTheBordersAndCorners)
{
    const QRect window(100, 50, 800, 600); // right 900 and bottom 650, both exclusive
    struct Case {
        QPoint point;
        BorderHit expected;
    };
    const Case cases[] = {
        {{106, 56}, kTopLeftCorner},        // 6 in from left and top: inside the 8-pixel corner
        {{106, 350}, kNoBorder},            // 6 in from the left at mid height: past the 5-pixel border
        {{104, 350}, kLeftBorder},
        {{895, 350}, kRightBorder},
        {{900, 350}, kNoBorder},            // the right edge itself is outside
        {{500, 54}, kTopBorder},
        {{500, 645}, kBottomBorder},
        {{500, 650}, kNoBorder},
        {{107, 642}, kBottomLeftCorner},
        {{892, 642}, kBottomRightCorner},
        {{892, 57}, kTopRightCorner},
        {{108, 53}, kTopBorder},            // one past the corner's width, still in the top border
        {{500, 300}, kNoBorder},
    };
    for (const Case& c : cases)
        EXPECT_EQ(borderHitTest(window, c.point, 5), c.expected) << c.point.x() << "," << c.point.y();
}

TEST(WindowFrame, EdgeDragKeepsTheOppositeEdgesAndTheMinimum)
{
    const QRect start(100, 50, 800, 600);
    EXPECT_EQ(resizedByEdges(start, Qt::RightEdge | Qt::BottomEdge, {40, 30}, {200, 150}), QRect(100, 50, 840, 630));
    EXPECT_EQ(resizedByEdges(start, Qt::LeftEdge | Qt::TopEdge, {40, 30}, {200, 150}), QRect(140, 80, 760, 570));
    EXPECT_EQ(resizedByEdges(start, Qt::LeftEdge, {700, 0}, {200, 150}), QRect(700, 50, 200, 600));
    EXPECT_EQ(resizedByEdges(start, Qt::TopEdge, {0, -20}, {200, 150}), QRect(100, 30, 800, 620));
}

TEST(WindowFrame, TheDisplayWithTheLargestOverlapWins)
{
    const std::vector<DisplayArea> displays{{0, 1920, 1080}, {1920, 1280, 1024}, {3200, 1920, 1200}};
    struct Case {
        QRect window;
        int expected;
    };
    const Case cases[] = {
        {{100, 0, 800, 600}, 0},
        {{1800, 0, 800, 600}, 1},   // 120 on the first, 680 on the second
        {{1520, 0, 800, 600}, 0},   // 400 against 400: the earlier display
        {{3100, 0, 400, 300}, 2},   // 100 on the second, 300 on the third
        {{-900, 0, 800, 600}, 0},   // off every display: the first
        {{9000, 0, 800, 600}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(displayForWindow(displays, c.window), c.expected) << c.window.x();
    EXPECT_EQ(displayForWindow({}, QRect(0, 0, 10, 10)), -1);
}

TEST(WindowFrame, MaximisedWindowStopsAtTheTaskBar)
{
    EXPECT_EQ(maximisedRect({1920, 1280, 1024}, 40), QRect(1920, 0, 1280, 984));
}
