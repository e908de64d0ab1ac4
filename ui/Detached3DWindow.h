#pragma once

#include <QWidget>

// The window of the 2D+3D mode: a tool window of the main window (X marks it transient for
// it, so a window manager keeps it above the main window) that holds the 3D work area for as
// long as the mode lasts, the work area filling it. The work area moves between this window
// and the main window as a child; this window is only ever shown and hidden. A window that a
// window manager has framed is handed back to the screen's root by that window manager once
// it lets it go, which may happen after the program has already made it part of another
// window, where it then never shows.
class Detached3DWindow : public QWidget {
    Q_OBJECT
public:
    explicit Detached3DWindow(QWidget* mainWindow);

    // Makes the widget this window's content, filling it.
    void hold(QWidget* content);
    QWidget* content() const { return m_content; }

Q_SIGNALS:
    // Closed from outside, as by its window manager's close button; the window only hides.
    void closedFromOutside();
    // Its window manager minimised it, alone or with the main window.
    void minimised();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tellMinimised();

    QWidget* m_content = nullptr;
};
