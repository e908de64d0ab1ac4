#pragma once

#include "render/scene/IView3D.h"
#include "render/window/ResizeDebounce.h"

#include <QFrame>
#include <QTimer>

class QRenderWindowWidget;

// The widget that shows the 3D picture. The engine renders into a native child widget one
// pixel inside the frame, whose Qt events become the 3D input records; the render window
// follows the frame's size through a debounced resize.
class Q3DView : public QFrame, public IView3D {
    Q_OBJECT
public:
    explicit Q3DView(QWidget* parent = nullptr);
    ~Q3DView() override;

    // Opens the engine's render window in the native child widget; false when the engine
    // cannot render (see RenderEngine::initRenderWindow).
    bool startEngine();
    QWidget* renderWidget() const;
    // Sizes the render window to the view at once, for a resize made in one step rather than
    // dragged (the view moved into another window); it draws the next frame in that size.
    void followSizeNow();

    Ogre::Ray cameraRayAt(int x, int y) override;
    Ogre::Vector2 viewportPointAt(int x, int y) override;
    void takeKeyboard() override;

public Q_SLOTS:
    void checkSize();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow(const std::optional<QSize>& target);

    QTimer m_resizeTimer;
    ResizeDebounce m_debounce;
    QRenderWindowWidget* m_renderWidget;
};
