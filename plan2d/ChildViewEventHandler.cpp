/*
 * Funnels the five mouse and key overrides into one loop by handing it a pointer to the matching
 * handler method, so order, skipping and stopping are decided in a single place. Slots start as
 * null and may stay so, which the loops allow for.
 */
#include "plan2d/ChildViewEventHandler.h"

ChildViewEventHandler::ChildViewEventHandler(int childCount) : m_children(childCount, nullptr) {}

void ChildViewEventHandler::setChild(IView2DEventHandler* child, int index)
{
    m_children[index] = child;
}

// Event is deduced from the method pointer, and the call through it is virtual, so the child's own
// override runs. With slot 0 null, slot 1 disabled and slot 2 consuming, the result is true; if no
// child consumes, it is false.
template <class Event>
bool ChildViewEventHandler::forward(bool (IView2DEventHandler::*operation)(Event*, IView2D*), Event* event,
                                    IView2D* view)
{
    for (IView2DEventHandler* child : m_children) {
        if (child && child->isEnabled() && (child->*operation)(event, view))
            return true;
    }
    return false;
}

bool ChildViewEventHandler::mousePressed(QMouseEvent* event, IView2D* view)
{
    return forward(&IView2DEventHandler::mousePressed, event, view);
}

bool ChildViewEventHandler::mouseReleased(QMouseEvent* event, IView2D* view)
{
    return forward(&IView2DEventHandler::mouseReleased, event, view);
}

bool ChildViewEventHandler::mouseMoved(QMouseEvent* event, IView2D* view)
{
    return forward(&IView2DEventHandler::mouseMoved, event, view);
}

bool ChildViewEventHandler::keyPressed(QKeyEvent* event, IView2D* view)
{
    return forward(&IView2DEventHandler::keyPressed, event, view);
}

bool ChildViewEventHandler::keyReleased(QKeyEvent* event, IView2D* view)
{
    return forward(&IView2DEventHandler::keyReleased, event, view);
}

void ChildViewEventHandler::activate()
{
    for (IView2DEventHandler* child : m_children) {
        if (child)
            child->activate();
    }
}

void ChildViewEventHandler::deactivate()
{
    for (IView2DEventHandler* child : m_children) {
        if (child)
            child->deactivate();
    }
    // The base class is deactivated last, after the children.
    WithButtonViewHandler::deactivate();
}
