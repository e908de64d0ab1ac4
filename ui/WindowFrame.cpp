/*
 * Does the window's placement as stateless arithmetic on rectangles. A drag goes from
 * borderHitTest through edgesOfBorder to resizedByEdges. Placement picks a display with
 * displayForWindow, turns it into an available area with maximisedRect and fits a rectangle to
 * that area. Saved geometry passes through GeometryRecord, which must read and write its fields in
 * one fixed order. Sides are mostly computed as x plus width, since QRect::right() is one pixel
 * less.
 */
#include "ui/WindowFrame.h"

#include <QDataStream>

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
    // Corners come after the sides so that they replace them. With margin 5 a corner is 8 pixels
    // square: in a window at 0,0 the point 6,2 is first the top border, then the top-left corner,
    // and 6,6 is that corner though it lies on no side.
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

// A corner gives two flags, so resizedByEdges moves two sides at once. The switch has no default,
// which lets a compiler warn when a new BorderHit value is not handled.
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
    // Opposite corners share a cursor because they lie on the same diagonal.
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
    // The moving side stops at the minimum size measured from the opposite side, so the window
    // does not start to slide. With x 100, width 400 and minimum width 300, dragging the left edge
    // by 250 gives min(350, 200) = 200, and the right side stays at 500.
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
        // Only the horizontal extent counts, as a DisplayArea has no y. With displays at 0 and
        // 1920, each 1920 wide, a window from 1800 to 2200 overlaps them by 120 and 280, so the
        // second wins. The strict comparison keeps the earlier display on a tie.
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

QRect keptOnArea(const QRect& window, const QRect& area)
{
    // The size is cut down first: std::clamp needs its lower bound not above its upper one, which
    // holds only when the window is no larger than the area. On an area from 0 to 1920, a 400 wide
    // window at 1800 moves to 1520.
    const QSize size = window.size().boundedTo(area.size());
    const int x = std::clamp(window.x(), area.x(), area.x() + area.width() - size.width());
    const int y = std::clamp(window.y(), area.y(), area.y() + area.height() - size.height());
    return QRect(QPoint(x, y), size);
}

namespace {

// The available area of the display the window mostly lies on, or of the main window's display
// when the window lies on none.
QRect areaFor(const QRect& window, const QRect& main, const std::vector<DisplayArea>& displays, int taskBarStrip)
{
    // Asked separately because displayForWindow answers 0 both for the first display and for no
    // overlap at all. The displays must not be empty here, as its -1 would become an index.
    const bool onADisplay = std::any_of(displays.begin(), displays.end(), [&window](const DisplayArea& d) {
        return std::min(d.x + d.width, window.x() + window.width()) > std::max(d.x, window.x());
    });
    return maximisedRect(displays[size_t(displayForWindow(displays, onADisplay ? window : main))], taskBarStrip);
}

} // namespace

QRect besideWindowRect(const QRect& main, const QSize& size, const std::vector<DisplayArea>& displays,
                       int taskBarStrip, int topStrip)
{
    const QRect right(QPoint(main.x() + main.width(), main.y()), size);
    if (displays.empty())
        return right;
    const QRect left(QPoint(main.x() - size.width(), main.y()), size);
    for (const QRect& beside : {right, left}) {
        // Fitting to the area can push the window back over the main one, hence the test after it.
        // On one 1920 wide display with the main window from 100 to 1500, a 600 wide window moves
        // to 1320 on the right and to 0 on the left, and both overlap.
        const QRect placed = keptOnArea(beside, areaFor(beside, main, displays, taskBarStrip));
        if (!placed.intersects(main))
            return placed;
    }
    // No room beside: the window shares the main window's display, on the side with more room
    // and at least half the area wide, so that part of the main window stays within reach, and
    // below the main window's top strip, whose controls (its window buttons among them) stay
    // within reach too. Where the strip leaves too little of the area below it, the window
    // still keeps a third of the area's height, its own title bar on the area.
    const QRect area = areaFor(main, main, displays, taskBarStrip);
    // Held at zero because the main window may reach past the area.
    const int roomRight = std::max(area.x() + area.width() - (main.x() + main.width()), 0);
    const int roomLeft = std::max(main.x() - area.x(), 0);
    const int width = std::min(size.width(), std::max({roomRight, roomLeft, area.width() / 2}));
    const int x = roomRight >= roomLeft ? area.x() + area.width() - width : area.x();
    // The narrowed width may now fit beside the main window. With the main window from 0 to 900 on
    // a 1920 wide area, a 1200 wide window shrinks to 1020 and starts at 900, clear of it.
    const QRect level = keptOnArea(QRect(x, main.y(), width, size.height()), area);
    if (!level.intersects(main))
        return level;
    const int bottom = area.y() + area.height();
    // On an area from 0 to 1040 the top goes no lower than 694, which leaves 346 pixels of height.
    const int top = std::clamp(main.y() + topStrip, area.y(), bottom - area.height() / 3);
    return keptOnArea(QRect(x, top, width, std::min(size.height(), bottom - top)), area);
}

namespace {

// QWidget::saveGeometry's record. Its layout by major version: 1 up to Qt 5.3, 2 adds the
// screen width, 3 (Qt 5.12 on) the geometry without the window manager's frame.
struct GeometryRecord {
    static constexpr quint32 kMagic = 0x1D9D0CB;
    quint16 major = 0, minor = 0;
    QRect frameRect, normalRect, rect;
    qint32 screen = 0, screenWidth = 0;
    quint8 maximised = 0, fullScreen = 0;

    bool read(const QByteArray& bytes)
    {
        QDataStream stream(bytes);
        // The stream version fixes how the fields are encoded, whichever Qt the program is built
        // with; write() must use the same one.
        stream.setVersion(QDataStream::Qt_4_0);
        quint32 magic = 0;
        stream >> magic >> major >> minor;
        if (magic != kMagic || major < 1 || major > 3)
            return false;
        stream >> frameRect >> normalRect >> screen >> maximised >> fullScreen;
        if (major >= 2)
            stream >> screenWidth;
        if (major >= 3)
            stream >> rect;
        // A record cut short fails here, since reading past the end sets the stream's status.
        return stream.status() == QDataStream::Ok;
    }

    // Writes just the fields that the record's major version has, so a record read and written
    // again keeps its layout.
    QByteArray write() const
    {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_0);
        stream << kMagic << major << minor << frameRect << normalRect << screen << maximised << fullScreen;
        if (major >= 2)
            stream << screenWidth;
        if (major >= 3)
            stream << rect;
        return bytes;
    }
};

} // namespace

std::optional<SavedWindow> savedWindow(const QByteArray& geometry)
{
    GeometryRecord record;
    if (!record.read(geometry))
        return std::nullopt;
    // A maximised window's record keeps the rectangle to restore to apart, as the normal one.
    const bool maximised = record.maximised != 0;
    // Below version 3 rect was not read and is still the default, invalid QRect, so the normal
    // rectangle stands in for it.
    const QRect normal = maximised || record.major < 3 ? record.normalRect : record.rect;
    if (!normal.isValid())
        return std::nullopt;
    return SavedWindow{normal, maximised};
}

QByteArray maximisedWindowRecord(const QByteArray& geometry, const QRect& normal)
{
    GeometryRecord record;
    // Bytes that cannot be read as a record go back unchanged, without the maximised mark.
    if (!record.read(geometry))
        return geometry;
    record.normalRect = normal;
    record.maximised = 1;
    return record.write();
}

QRect restoredWindowRect(QRect saved, const std::vector<DisplayArea>& displays, int taskBarStrip)
{
    if (displays.empty())
        return saved;
    const QRect area = maximisedRect(displays[size_t(displayForWindow(displays, saved))], taskBarStrip);
    // A window that overlaps the area even slightly keeps its horizontal place. One lying wholly
    // beside it is moved, not resized: on a 1920 wide area, a 400 wide window at 2000 goes to
    // 1520.
    if (!saved.intersects(area)) {
        saved.moveBottom(std::min(saved.bottom(), area.bottom()));
        saved.moveLeft(std::max(saved.left(), area.left()));
        saved.moveRight(std::min(saved.right(), area.right()));
    }
    // Done last and in both cases, so the top wins over the bottom when the window is taller than
    // the area.
    saved.moveTop(std::max(saved.top(), area.top()));
    return saved;
}
