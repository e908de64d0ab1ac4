#include "ui/WindowFrame.h"

#include <QRegion>
#include <QWidget>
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

TEST(WindowFrame, TheWindowBesideStaysWholeOnADisplaysAvailableArea)
{
    const std::vector<DisplayArea> one{{0, 1600, 900}};
    const std::vector<DisplayArea> two{{0, 1600, 900}, {1600, 1920, 1080}};
    const QSize size(1590, 820);
    struct Case {
        const char* what;
        std::vector<DisplayArea> displays;
        QRect main;
        QSize size;
        QRect expected;
    };
    // The window used to be pushed over the main window until it covered all of it, leaving
    // nothing of the main window to click, and then over the main window's top strip, its
    // window buttons and the tool panel's right end.
    const std::vector<DisplayArea> large{{0, 1600, 1000}};
    const Case cases[] = {
        {"main window maximised: the right half below the strip", one, {0, 0, 1600, 860}, size, {800, 116, 800, 744}},
        {"the default window: the right half below its strip", large, {40, 40, 1200, 760}, {1200, 760},
         {800, 156, 800, 760}},
        {"room beside on the next display", two, {0, 0, 1600, 860}, size, {1600, 0, 1590, 820}},
        {"mostly on the next display: moved onto it whole", two, {0, 100, 1000, 600}, size, {1600, 100, 1590, 820}},
        {"beside the last display: on the free one left", two, {1600, 0, 1920, 1040}, size, {10, 0, 1590, 820}},
        {"room on the left only", one, {700, 50, 900, 600}, {600, 400}, {100, 50, 600, 400}},
        {"no room either side: the half with more room", one, {300, 100, 600, 500}, size, {800, 216, 800, 644}},
        {"larger than the area: the room beside", one, {0, 0, 800, 600}, {2000, 1000}, {800, 0, 800, 860}},
        {"a main window low on the area: a third of the area still", one, {0, 700, 1000, 160}, size,
         {800, 574, 800, 286}},
        {"no displays known: plainly beside", {}, {0, 0, 800, 600}, size, {800, 0, 1590, 820}},
    };
    const auto area = [](const QRegion& region) {
        qint64 sum = 0;
        for (const QRect& rect : region)
            sum += qint64(rect.width()) * rect.height();
        return sum;
    };
    for (const Case& c : cases) {
        const QRect placed = besideWindowRect(c.main, c.size, c.displays, 40, 116);
        EXPECT_EQ(placed, c.expected) << c.what;
        EXPECT_GE(4 * area(QRegion(c.main).subtracted(placed)), area(QRegion(c.main)))
            << c.what << ": less than a quarter of the main window left to click";
    }
}

TEST(WindowFrame, ASavedWindowComesBackWhereItWasUnlessItIsLost)
{
    const std::vector<DisplayArea> displays{{0, 1600, 900}};
    struct Case {
        QRect saved;
        QRect expected;
    };
    const Case cases[] = {
        {{0, 0, 1600, 860}, {0, 0, 1600, 860}},        // maximised: no room left for a title bar above
        {{100, 50, 800, 600}, {100, 50, 800, 600}},
        {{1200, 500, 800, 600}, {1200, 500, 800, 600}}, // partly off the display: the user put it there
        {{100, -200, 800, 600}, {100, 0, 800, 600}},    // the title strip above the display
        {{5000, 50, 800, 600}, {800, 50, 800, 600}},    // wholly beside the display
        {{100, 3000, 800, 600}, {100, 260, 800, 600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(restoredWindowRect(c.saved, displays, 40), c.expected) << c.saved.x() << "," << c.saved.y();
}

TEST(WindowFrame, TheSavedWindowIsReadFromQtsGeometryRecord)
{
    QWidget window;
    window.setGeometry(30, 0, 700, 500);
    const QByteArray plain = window.saveGeometry(); // also what older versions wrote when maximised
    std::optional<SavedWindow> saved = savedWindow(plain);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->normal, QRect(30, 0, 700, 500));
    EXPECT_FALSE(saved->maximised);

    const QByteArray maximised = maximisedWindowRecord(plain, QRect(100, 80, 640, 480));
    saved = savedWindow(maximised);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->normal, QRect(100, 80, 640, 480)) << "the rectangle to restore to";
    EXPECT_TRUE(saved->maximised);
    QWidget probe;
    EXPECT_TRUE(probe.restoreGeometry(maximised)) << "still a record Qt reads";

    for (const QByteArray& broken : {QByteArray(), QByteArray("not a geometry record at all"), plain.left(20)}) {
        EXPECT_EQ(savedWindow(broken), std::nullopt);
        EXPECT_EQ(maximisedWindowRecord(broken, QRect(1, 1, 9, 9)), broken) << "left as it is";
    }
}
