#pragma once

#include <QWidget>

class IView3DService;
struct View3DMouseEvent;

// The native window the engine renders into. Qt keeps receiving its X events, which become
// the 3D view's input records for IView3DService; held keys are recorded on the way.
class QRenderWindowWidget : public QWidget {
    Q_OBJECT
public:
    explicit QRenderWindowWidget(QWidget* parent = nullptr);
    // Takes the engine's render window down first, while this native window still exists.
    ~QRenderWindowWidget() override;

    // Marks this widget as holding the engine's render window.
    void setHostsEngine(bool hosts) { m_hostsEngine = hosts; }

    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    // The window system asks for the picture again (the window was uncovered or shown).
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Sends a press or release of a left, right or middle button; false for other buttons.
    bool sendButton(QMouseEvent* event, void (IView3DService::*deliver)(View3DMouseEvent*));

    bool m_hostsEngine = false;
};
