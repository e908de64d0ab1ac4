#pragma once

#include "foundation/ServiceRegistry.h"
#include "render/scene/IView3DEventHandler.h"

#include <functional>
#include <memory>

class IViewKeyForwarder;

// The service every mouse and key event of the 3D view reaches. It offers each event to its
// four handler slots in order until one consumes it: slot 0 holds the camera handler for the
// whole run, slots 1 to 3 the tools. It owns neither the view nor the handlers.
class IView3DService : public IService {
public:
    static const char* const Identifier;
    static constexpr int SlotCount = 4;

    // The registered service, or null.
    static IView3DService* instance();

    void setView(IView3D* view) { m_view = view; }
    IView3D* view() const { return m_view; }

    // The previous occupant is deactivated and the new handler (unless null) activated;
    // nothing happens when the slot holds this handler already.
    void setHandler(IView3DEventHandler* handler, int slot);
    // Empties the slot only when it holds exactly this handler.
    void removeHandler(IView3DEventHandler* handler, int slot);
    // Empties slots 1 to 3, deactivating their occupants; slot 0 is never touched.
    void clearToolHandlers();
    IView3DEventHandler* handler(int slot) const;

    void mousePressed(View3DMouseEvent* event);
    void mouseReleased(View3DMouseEvent* event);
    void mouseMoved(View3DMouseEvent* event);
    void wheelTurned(View3DMouseEvent* event);
    void pointerLeft();
    // Unconsumed keys: Delete alone deletes the 3D selection, every other key goes to the
    // editor application's menu shortcuts.
    void keyPressed(View3DKeyEvent* event);

    // The scene layer makes the camera handler through this when the render window starts;
    // the engine keeps what it returns until it shuts down (the shared pointer deletes the
    // handler through its own type). Without a creator slot 0 stays empty.
    using CameraHandlerCreator = std::function<std::shared_ptr<IView3DEventHandler>()>;
    static void setCameraHandlerCreator(CameraHandlerCreator creator);
    static const CameraHandlerCreator& cameraHandlerCreator();

private:
    template<class Event>
    bool dispatch(Event* event, bool (IView3DEventHandler::*operation)(Event*, IView3D*));

    IView3D* m_view = nullptr;
    IView3DEventHandler* m_handlers[SlotCount] = {};
    // Looked up on the first key that needs it, then kept.
    IViewKeyForwarder* m_keyForwarder = nullptr;
};
