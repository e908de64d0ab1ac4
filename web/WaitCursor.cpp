/*
 * Pushes a wait cursor onto the application's override cursors on the GUI thread, and pops it only
 * if this object pushed one.
 */
#include "web/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

WaitCursor::WaitCursor()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app && QThread::currentThread() == app->thread()) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        shown = true;
    }
}

WaitCursor::~WaitCursor()
{
    if (shown)
        QGuiApplication::restoreOverrideCursor();
}
