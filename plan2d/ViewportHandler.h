#pragma once

#include "plan2d/IView2DEventHandler.h"

// The plan view's own handler in slot 0: a wheel turn without a keyboard modifier zooms (so
// tools see the wheel only with a modifier held), and releasing "=" or "-" zooms in or out.
class ViewportHandler : public IView2DEventHandler {
public:
    bool mousePressed(QMouseEvent* event, IView2D* view) override;
    bool mouseReleased(QMouseEvent* event, IView2D* view) override;
    bool mouseMoved(QMouseEvent* event, IView2D* view) override;
    bool wheelTurned(QWheelEvent* event, IView2D* view) override;
    bool keyReleased(QKeyEvent* event, IView2D* view) override;
};
