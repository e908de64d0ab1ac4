#include "render/engine/IView3DService.h"

#include "foundation/Log.h"
#include "foundation/View3DKeyTargets.h"
#include "render/engine/RenderEngine.h"

namespace {
// A tool that comes or goes shows or hides its gizmos and labels.
void toolsChanged()
{
    RenderEngine::requestFrame();
}

// Slots beyond the four would be written past the table: refuse them loudly instead.
bool validSlot(int slot, const char* operation)
{
    if (slot >= 0 && slot < IView3DService::SlotCount)
        return true;
    writeLog("IView3DService::%s: slot %d ignored", operation, slot);
    return false;
}
} // namespace

const char* const IView3DService::Identifier = "x1J8n/J6SLQ=";

IView3DService* IView3DService::instance()
{
    return static_cast<IView3DService*>(ServiceRegistry::instance()->getService(Identifier));
}

void IView3DService::setHandler(IView3DEventHandler* handler, int slot)
{
    if (!validSlot(slot, "setHandler"))
        return;
    IView3DEventHandler*& occupant = m_handlers[slot];
    if (occupant == handler)
        return;
    if (occupant)
        occupant->deactivate();
    if (handler)
        handler->activate();
    occupant = handler;
    toolsChanged();
}

void IView3DService::removeHandler(IView3DEventHandler* handler, int slot)
{
    if (!validSlot(slot, "removeHandler"))
        return;
    if (!handler || m_handlers[slot] != handler)
        return;
    handler->deactivate();
    m_handlers[slot] = nullptr;
    toolsChanged();
}

void IView3DService::clearToolHandlers()
{
    for (int slot = 1; slot < SlotCount; ++slot) {
        if (IView3DEventHandler* occupant = m_handlers[slot]) {
            occupant->deactivate();
            m_handlers[slot] = nullptr;
        }
    }
    toolsChanged();
}

IView3DEventHandler* IView3DService::handler(int slot) const
{
    if (slot < 0 || slot >= SlotCount)
        return nullptr;
    return m_handlers[slot];
}

template<class Event>
bool IView3DService::dispatch(Event* event, bool (IView3DEventHandler::*operation)(Event*, IView3D*))
{
    // Whatever a tool does with the pointer or a key (drag, preview, label) shows next frame.
    RenderEngine::requestFrame();
    for (IView3DEventHandler* handler : m_handlers) {
        if (handler && (handler->*operation)(event, m_view))
            return true;
    }
    return false;
}

void IView3DService::mousePressed(View3DMouseEvent* event)
{
    dispatch(event, &IView3DEventHandler::mousePressed);
}

void IView3DService::mouseReleased(View3DMouseEvent* event)
{
    dispatch(event, &IView3DEventHandler::mouseReleased);
}

void IView3DService::mouseMoved(View3DMouseEvent* event)
{
    dispatch(event, &IView3DEventHandler::mouseMoved);
}

void IView3DService::wheelTurned(View3DMouseEvent* event)
{
    dispatch(event, &IView3DEventHandler::wheelTurned);
}

void IView3DService::pointerLeft()
{
    // No frame of its own: the window system tells of crossings whenever a window comes over
    // the pointer, and a view that shows nothing for the pointer stays as it is.
    for (IView3DEventHandler* handler : m_handlers) {
        if (handler)
            handler->pointerLeft(m_view);
    }
}

void IView3DService::keyPressed(View3DKeyEvent* event)
{
    if (dispatch(event, &IView3DEventHandler::keyPressed))
        return;
    constexpr int deleteKey = 46;
    ServiceRegistry* registry = ServiceRegistry::instance();
    if (event->virtualKey == deleteKey && event->modifiers == 0) {
        if (auto* selection = dynamic_cast<I3DSelectionDeleter*>(registry->getService(I3DSelectionDeleter::serviceId)))
            selection->deleteSelected();
        return;
    }
    if (!m_keyForwarder)
        m_keyForwarder = dynamic_cast<IViewKeyForwarder*>(registry->getService(IViewKeyForwarder::serviceId));
    if (m_keyForwarder)
        m_keyForwarder->forwardViewKey(event);
}

namespace {
IView3DService::CameraHandlerCreator& creatorSlot()
{
    static IView3DService::CameraHandlerCreator creator;
    return creator;
}
} // namespace

void IView3DService::setCameraHandlerCreator(CameraHandlerCreator creator)
{
    creatorSlot() = std::move(creator);
}

const IView3DService::CameraHandlerCreator& IView3DService::cameraHandlerCreator()
{
    return creatorSlot();
}
