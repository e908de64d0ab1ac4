#pragma once

#include "render/window/Q3DView.h"

#include <QApplication>
#include <QThread>
#include <QWindow>

#include <cstdio>

// A shown 3D view of 800 x 600 pixels inside its frame, with the engine started in it as the
// program starts it; null (and a line on stderr) when the engine did not start. The caller
// deletes the view before resetting the engine.
inline Q3DView* startShownView(QApplication& app)
{
    auto* view = new Q3DView;
    view->resize(802, 602);
    view->show();
    for (int i = 0; i < 50 && !view->windowHandle()->isExposed(); ++i) {
        app.processEvents();
        QThread::msleep(20);
    }
    if (!view->startEngine()) {
        std::fprintf(stderr, "the 3D engine did not start\n");
        delete view;
        return nullptr;
    }
    return view;
}
