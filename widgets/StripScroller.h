#pragma once

#include <QObject>
#include <QPointer>
#include <utility>
#include <vector>

class QToolButton;
class QWidget;

// Keeps every control of a tool strip reachable when the strip is narrower than its
// controls: two arrow buttons then stand at its right end and slide the controls left and
// right, a step at a time, as a tab bar does. Wide enough, the strip shows its controls
// where they were placed and no arrows. The controls are the strip's children when the
// scroller is made; the scroller belongs to the strip.
class StripScroller : public QObject {
    Q_OBJECT
public:
    explicit StripScroller(QWidget* strip);

    // How far the controls are slid to the left, in pixels.
    int offset() const { return m_offset; }
    // The width the controls need, from the strip's left edge.
    int contentWidth() const { return m_contentWidth; }
    QToolButton* backButton() const { return m_back; }
    QToolButton* forwardButton() const { return m_forward; }
    // Slides by the pixels (negative: back), within what the strip's width leaves.
    void scrollBy(int pixels);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* makeArrow(Qt::ArrowType arrow);
    // Where the arrows leave room for the controls; the whole width while they are hidden.
    int visibleWidth() const;
    void place();

    QWidget* m_strip;
    QToolButton* m_back;
    QToolButton* m_forward;
    // Each control with its place in the strip, as made.
    std::vector<std::pair<QPointer<QWidget>, int>> m_homeX;
    int m_contentWidth = 0;
    int m_offset = 0;
};
