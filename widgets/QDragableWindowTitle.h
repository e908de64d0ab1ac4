#pragma once

#include <QLabel>
#include <QPoint>

// The title label of a frameless window: dragging it with any button moves the target
// window. The window is moved here rather than by the window manager, whose move would
// swallow the release that ends the drag.
class QDragableWindowTitle : public QLabel {
    Q_OBJECT
public:
    explicit QDragableWindowTitle(QWidget* parent = nullptr);

    void setTargetWindow(QWidget* window) { m_targetWindow = window; }
    bool isDragging() const { return m_dragging; }
    // The text as the label draws it: whole when it fits, else cut at its start behind an
    // ellipsis, so that its end (a design's file name and the modified mark) stays whole.
    QString shownText() const;

Q_SIGNALS:
    // Between these two the owner pauses its frame steps, which would compete with the move.
    void dragStarted();
    void dragFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint m_pressCursor;
    QWidget* m_targetWindow = nullptr;
    QPoint m_pressWindowPos;
    bool m_dragging = false;
};
