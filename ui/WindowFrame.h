#pragma once

#include <QByteArray>
#include <QRect>
#include <optional>
#include <vector>

// Geometry of the frameless main window: where its resize borders are and which display it
// fills when maximised. Pure functions of rectangles, so the window's behaviour can be
// checked without a window manager.

// Answers of the border hit test, as the window system numbers them.
enum BorderHit {
    kNoBorder = 0,
    kLeftBorder = 10,
    kRightBorder = 11,
    kTopBorder = 12,
    kTopLeftCorner = 13,
    kTopRightCorner = 14,
    kBottomBorder = 15,
    kBottomLeftCorner = 16,
    kBottomRightCorner = 17,
};

// The border under the point (both in screen pixels): borders are margin wide, corners
// margin + 3; a later test replaces an earlier one and the top-right corner ends the tests.
BorderHit borderHitTest(const QRect& window, const QPoint& point, int margin);
// The window edges a border answer drags.
Qt::Edges edgesOfBorder(BorderHit hit);
// The cursor that shows the border answer.
Qt::CursorShape cursorOfBorder(BorderHit hit);
// The window rectangle after dragging the edges from the start rectangle by delta, never
// smaller than minimum.
QRect resizedByEdges(const QRect& start, Qt::Edges edges, const QPoint& delta, const QSize& minimum);

// A display: where it starts on the desktop and its size.
struct DisplayArea {
    int x;
    int width;
    int height;
};
// The display with the largest horizontal overlap with the window; ties go to the earlier
// one, and without any overlap the first. -1 for an empty list.
int displayForWindow(const std::vector<DisplayArea>& displays, const QRect& window);
// The maximised window on the display: its full width, from the top down to the task-bar
// strip.
QRect maximisedRect(const DisplayArea& display, int taskBarStrip);

// The window rectangle kept whole on the area: no larger than it, moved inside it.
QRect keptOnArea(const QRect& window, const QRect& area);
// The window of the given size beside the main window, kept whole on the available area of
// the display it mostly falls on (or of the main window's display when it falls on none):
// on the main window's right, else on its left, where it stays clear of the main window.
// Where neither does, it takes the side of the main window's display with more room, at most
// its size and at least half the area wide, below the main window's top strip (the topStrip
// pixels from its top, where its title strip and tool panel lie), and leaves the rest of the
// main window uncovered. All rectangles are frames, as the window manager draws them.
QRect besideWindowRect(const QRect& main, const QSize& size, const std::vector<DisplayArea>& displays,
                       int taskBarStrip, int topStrip);

// The main window as it is saved: the rectangle it has when not maximised, and whether it
// was maximised.
struct SavedWindow {
    QRect normal;
    bool maximised = false;
};
// The saved window in Qt's geometry record (as QWidget::saveGeometry writes it, which older
// versions wrote maximised or not, or maximisedWindowRecord); none when the bytes are no such
// record.
std::optional<SavedWindow> savedWindow(const QByteArray& geometry);
// Qt's geometry record of a window that maximises itself (its saveGeometry, which knows
// nothing of that) marked maximised, with normal as the rectangle to restore to.
QByteArray maximisedWindowRecord(const QByteArray& geometry, const QRect& normal);
// Where a saved window goes at the next start: where it was, brought onto the available area
// of its display only when it lies wholly beside it, and never with its top above the area
// (the title strip must stay within reach).
QRect restoredWindowRect(QRect saved, const std::vector<DisplayArea>& displays, int taskBarStrip);
