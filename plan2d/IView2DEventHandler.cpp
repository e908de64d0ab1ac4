/*
 * Default operations that consume nothing, so a handler overrides just the events it needs and the
 * rest pass on to the next slot.
 */
#include "plan2d/IView2DEventHandler.h"

bool IView2DEventHandler::mousePressed(QMouseEvent*, IView2D*)
{
    return false;
}

bool IView2DEventHandler::mouseReleased(QMouseEvent*, IView2D*)
{
    return false;
}

bool IView2DEventHandler::mouseMoved(QMouseEvent*, IView2D*)
{
    return false;
}

bool IView2DEventHandler::wheelTurned(QWheelEvent*, IView2D*)
{
    return false;
}

bool IView2DEventHandler::keyPressed(QKeyEvent*, IView2D*)
{
    return false;
}

bool IView2DEventHandler::keyReleased(QKeyEvent*, IView2D*)
{
    return false;
}
