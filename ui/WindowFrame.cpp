#include "ui/WindowFrame.h"

#include <algorithm>

BorderHit borderHitTest(const QRect& window, const QPoint& point, int margin)
{
    // Right and bottom are exclusive, as the window system gives them.
    const int l = window.x(), t = window.y();
    const int r = window.x() + window.width(), b = window.y() + window.height();
    const int x = point.x(), y = point.y();
    const int c = margin + 3;
    BorderHit hit = kNoBorder;
    if (l <= x && x < l + margin)
        hit = kLeftBorder;
    if (r - margin <= x && x < r)
        hit = kRightBorder;
    if (b - margin <= y && y < b)
        hit = kBottomBorder;
    if (t <= y && y < t + margin)
        hit = kTopBorder;
    if (l <= x && x < l + c && b - c <= y && y < b)
        hit = kBottomLeftCorner;
    if (r - c <= x && x < r && b - c <= y && y < b)
        hit = kBottomRightCorner;
    if (l <= x && x < l + c && t <= y && y < t + c)
        hit = kTopLeftCorner;
    if (r - c <= x && x < r && t <= y && y < t + c)
        return kTopRightCorner;
    return hit;
}

Qt::Edges edgesOfBorder(BorderHit hit)
{
    switch (hit) {
    case kLeftBorder: return Qt::LeftEdge;
    case kRightBorder: return Qt::RightEdge;
    case kTopBorder: return Qt::TopEdge;
    case kBottomBorder: return Qt::BottomEdge;
    case kTopLeftCorner: return Qt::TopEdge | Qt::LeftEdge;
    case kTopRightCorner: return Qt::TopEdge | Qt::RightEdge;
    case kBottomLeftCorner: return Qt::BottomEdge | Qt::LeftEdge;
    case kBottomRightCorner: return Qt::BottomEdge | Qt::RightEdge;
    case kNoBorder: break;
    }
    return Qt::Edges();
}

Qt::CursorShape cursorOfBorder(BorderHit hit)
{
    switch (hit) {
    case kLeftBorder:
    case kRightBorder: return Qt::SizeHorCursor;
    case kTopBorder:
    case kBottomBorder: return Qt::SizeVerCursor;
    case kTopLeftCorner:
    case kBottomRightCorner: return Qt::SizeFDiagCursor;
    case kTopRightCorner:
    case kBottomLeftCorner: return Qt::SizeBDiagCursor;
    case kNoBorder: break;
    }
    return Qt::ArrowCursor;
}

QRect resizedByEdges(const QRect& start, Qt::Edges edges, const QPoint& delta, const QSize& minimum)
{
    int left = start.x(), top = start.y();
    int right = start.x() + start.width(), bottom = start.y() + start.height();
    if (edges & Qt::LeftEdge)
        left = std::min(left + delta.x(), right - minimum.width());
    if (edges & Qt::RightEdge)
        right = std::max(right + delta.x(), left + minimum.width());
    if (edges & Qt::TopEdge)
        top = std::min(top + delta.y(), bottom - minimum.height());
    if (edges & Qt::BottomEdge)
        bottom = std::max(bottom + delta.y(), top + minimum.height());
    return QRect(left, top, right - left, bottom - top);
}

int displayForWindow(const std::vector<DisplayArea>& displays, const QRect& window)
{
    if (displays.empty())
        return -1;
    const int left = window.x(), right = window.x() + window.width();
    int best = 0;
    int bestOverlap = 0;
    for (size_t i = 0; i < displays.size(); ++i) {
        const DisplayArea& d = displays[i];
        const int overlap = std::min(d.x + d.width, right) - std::max(d.x, left);
        if (overlap > 0 && overlap > bestOverlap) {
            bestOverlap = overlap;
            best = int(i);
        }
    }
    return best;
}

QRect maximisedRect(const DisplayArea& display, int taskBarStrip)
{
    return QRect(display.x, 0, display.width, display.height - taskBarStrip);
}
