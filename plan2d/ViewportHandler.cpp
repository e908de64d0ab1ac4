/*
 * Turns wheel and key events into zoom steps of the view and declines the rest by returning false.
 * Mouse buttons and moves are declined without a look at them.
 */
#include "plan2d/ViewportHandler.h"

#include "plan2d/IView2D.h"

#include <QKeyEvent>
#include <QWheelEvent>

bool ViewportHandler::mousePressed(QMouseEvent*, IView2D*)
{
    return false;
}

bool ViewportHandler::mouseReleased(QMouseEvent*, IView2D*)
{
    return false;
}

bool ViewportHandler::mouseMoved(QMouseEvent*, IView2D*)
{
    return false;
}

bool ViewportHandler::wheelTurned(QWheelEvent* event, IView2D* view)
{
    if (event->modifiers() != Qt::NoModifier)
        return false;
    // A horizontal or touch-pad scroll has no vertical turn: it neither zooms nor reaches a tool.
    const int delta = event->angleDelta().y();
    // Only the sign counts: a turn of 120 or of 15 is one zoom step.
    if (delta > 0)
        view->zoomIn();
    else if (delta < 0)
        view->zoomOut();
    return true;
}

bool ViewportHandler::keyReleased(QKeyEvent* event, IView2D* view)
{
    // Modifiers are not looked at here, unlike for the wheel.
    switch (event->key()) {
    case Qt::Key_Equal:
        view->zoomIn();
        return true;
    case Qt::Key_Minus:
        view->zoomOut();
        return true;
    default:
        return false;
    }
}
