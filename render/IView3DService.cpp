#include "render/IView3DService.h"

const char* const IView3DService::Identifier = "x1J8n/J6SLQ=";

IView3DService* IView3DService::instance()
{
    return static_cast<IView3DService*>(ServiceRegistry::instance()->getService(Identifier));
}

void IView3DService::setHandler(IView3DEventHandler* handler, int slot)
{
    IView3DEventHandler*& occupant = m_handlers[slot];
    if (occupant == handler)
        return;
    if (occupant)
        occupant->deactivate();
    if (handler)
        handler->activate();
    occupant = handler;
}

void IView3DService::removeHandler(IView3DEventHandler* handler, int slot)
{
    if (!handler || m_handlers[slot] != handler)
        return;
    handler->deactivate();
    m_handlers[slot] = nullptr;
}

void IView3DService::clearToolHandlers()
{
    for (int slot = 1; slot < SlotCount; ++slot) {
        if (IView3DEventHandler* occupant = m_handlers[slot]) {
            occupant->deactivate();
            m_handlers[slot] = nullptr;
        }
    }
}

IView3DEventHandler* IView3DService::handler(int slot) const
{
    return m_handlers[slot];
}

template<class Event>
bool IView3DService::dispatch(Event* event, bool (IView3DEventHandler::*operation)(Event*, IView3D*))
{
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

void IView3DService::keyPressed(View3DKeyEvent* event)
{
    dispatch(event, &IView3DEventHandler::keyPressed);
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
