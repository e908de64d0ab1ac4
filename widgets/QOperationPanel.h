#pragma once

#include <QPointer>
#include <QWidget>

// The side container of a work area: shows one panel at a time and keeps it filling the
// whole container. Panels handed to it become its children; an earlier panel is only
// hidden, never deleted.
class QOperationPanel : public QWidget {
public:
    explicit QOperationPanel(QWidget* parent = nullptr);

    // Hides the current panel when it is still a child of this container (a panel moved into
    // another container meanwhile is left alone), then shows the new one at (0, 0) with the
    // container's size. Null leaves the container empty.
    void setPanel(QWidget* panel);
    // Null also once the current panel has been deleted elsewhere.
    QWidget* panel() const { return m_panel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Guarded: a panel deleted by its owner must not be touched by the next resize.
    QPointer<QWidget> m_panel;
};
