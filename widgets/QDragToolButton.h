#pragma once

#include <QToolButton>
#include <functional>

// A tool button that takes one dropped local file and hands its path to the drop handler.
class QDragToolButton : public QToolButton {
public:
    explicit QDragToolButton(QWidget* parent = nullptr);

    // Called with the local path of a dropped file; without one a drop does nothing.
    std::function<void(const QString&)> dropHandler;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
