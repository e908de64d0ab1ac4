/*
 * Routes the plan's input through the handler slots and manages which handler sits in each. The
 * dispatch methods share one template that stops at the first handler returning true; mouse moves
 * and key presses add a fallback for what no handler consumed. Slot arguments index the array
 * directly, so they must lie in 0 to 3.
 */
#include "plan2d/IViewService2D.h"

#include "plan2d/IObjectEditor.h"
#include "plan2d/IView2D.h"
#include "plan2d/IView2DEventHandler.h"
#include "plan2d/WithButtonViewHandler.h"

#include <QKeyEvent>
#include <QWidget>

IViewService2D* IViewService2D::service()
{
    return dynamic_cast<IViewService2D*>(ServiceRegistry::instance()->getService(kServiceId));
}

IView2D* IViewService2D::registeredView()
{
    IViewService2D* registered = service();
    return registered ? registered->view() : nullptr;
}

void IViewService2D::setHandler(IView2DEventHandler* handler, int slot)
{
    if (m_handlers[slot])
        m_handlers[slot]->deactivate();
    if (handler)
        handler->activate();
    // While activate() runs the slot still holds the old handler, and anything it stores in this
    // slot is overwritten here.
    m_handlers[slot] = handler;
}

void IViewService2D::removeHandler(IView2DEventHandler* handler, int slot)
{
    // A tool that was already replaced must not evict its successor.
    if (m_handlers[slot] != handler)
        return;
    if (handler)
        handler->deactivate();
    m_handlers[slot] = nullptr;
}

void IViewService2D::clearHandlers()
{
    for (int slot = 1; slot < kSlotCount; ++slot) {
        if (m_handlers[slot])
            m_handlers[slot]->deactivate();
        m_handlers[slot] = nullptr;
    }
}

void IViewService2D::forgetHandler(IView2DEventHandler* handler)
{
    // Iterates by reference so that the assignment empties the array entry itself.
    for (IView2DEventHandler*& slot : m_handlers) {
        if (slot == handler)
            slot = nullptr;
    }
}

void IViewService2D::endActiveTool()
{
    auto* tool = dynamic_cast<WithButtonViewHandler*>(m_handlers[1]);
    // A tool with nowhere to hand over to (the select tool) starts afresh.
    WithButtonViewHandler* next = tool && tool->nextHandler() ? tool->nextHandler() : tool;
    // The successor had to be chosen before this call, which empties slot 1.
    clearHandlers();
    // Null when slot 1 was empty or held a handler without a button; the slot then stays empty.
    if (next) {
        setHandler(next, 1);
        next->setButtonChecked(true);
    }
}

template <class Event>
bool IViewService2D::dispatch(bool (IView2DEventHandler::*operation)(Event*, IView2D*), Event* event)
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        IView2DEventHandler* handler = m_handlers[slot];
        if (handler && (handler->*operation)(event, m_view))
            return true;
    }
    return false;
}

void IViewService2D::dispatchMousePress(QMouseEvent* event)
{
    dispatch(&IView2DEventHandler::mousePressed, event);
}

void IViewService2D::dispatchMouseRelease(QMouseEvent* event)
{
    dispatch(&IView2DEventHandler::mouseReleased, event);
}

void IViewService2D::dispatchMouseMove(QMouseEvent* event)
{
    // Reset before the handlers run, so the flag read below tells of this move alone.
    if (m_view)
        m_view->clearCursorSet();
    const bool consumed = dispatch(&IView2DEventHandler::mouseMoved, event);
    if (!consumed && m_view && !m_view->isCursorSet())
        m_view->widget()->unsetCursor();
}

void IViewService2D::dispatchWheel(QWheelEvent* event)
{
    dispatch(&IView2DEventHandler::wheelTurned, event);
}

void IViewService2D::dispatchKeyPress(QKeyEvent* event)
{
    if (dispatch(&IView2DEventHandler::keyPressed, event))
        return;
    if (event->key() == Qt::Key_Delete) {
        // Looked up at each key press; with no editor registered, Delete does nothing.
        if (IObjectEditor* editor = IObjectEditor::service())
            editor->deleteSelection();
    }
}

void IViewService2D::dispatchKeyRelease(QKeyEvent* event)
{
    dispatch(&IView2DEventHandler::keyReleased, event);
}
