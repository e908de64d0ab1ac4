#pragma once

#include "render/scene/IView3D.h"
#include "render/scene/View3DEvents.h"

// A 3D input handler in one of IView3DService's slots. Each input operation returns true
// when the handler consumed the event, which ends its dispatch.
class IView3DEventHandler {
public:
    // Tools are deleted through this interface by whoever owns them.
    virtual ~IView3DEventHandler() = default;

    virtual bool mousePressed(View3DMouseEvent*, IView3D*) { return false; }
    virtual bool mouseReleased(View3DMouseEvent*, IView3D*) { return false; }
    virtual bool mouseMoved(View3DMouseEvent*, IView3D*) { return false; }
    virtual bool wheelTurned(View3DMouseEvent*, IView3D*) { return false; }
    virtual bool keyPressed(View3DKeyEvent*, IView3D*) { return false; }
    // No caller delivers key releases.
    virtual bool keyReleased(View3DKeyEvent*, IView3D*) { return false; }
    // The pointer left the view (for another widget, or a window that took the input): what
    // the handler shows for the place under the pointer no longer holds, and goes, with a
    // frame asked for only when something went. Every slot hears it.
    virtual void pointerLeft(IView3D*) {}
    // Called when the handler enters a slot and when it leaves one.
    virtual void activate() {}
    virtual void deactivate() {}
};
