/*
 * Finds out whether OpenGL 3.3 core works by making a throwaway context current on an off-screen
 * surface, and keeps the answer for the life of the process.
 */
#include "render/engine/DeviceCheck.h"

#include "foundation/Log.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

namespace {

bool probeDevice()
{
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create()) {
        writeLog("graphics device: no OpenGL context");
        return false;
    }
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface)) {
        writeLog("graphics device: the OpenGL context cannot be made current");
        return false;
    }
    // The requested format is only a wish, so the context's real one is checked. Versions compare
    // major first: 4.1 passes, 3.2 fails.
    const QSurfaceFormat actual = context.format();
    context.doneCurrent();
    if (actual.version() < qMakePair(3, 3) || actual.profile() != QSurfaceFormat::CoreProfile) {
        writeLog("graphics device: OpenGL %d.%d has no 3.3 core profile", actual.majorVersion(), actual.minorVersion());
        return false;
    }
    return true;
}

} // namespace

bool isDeviceInvalid()
{
    // A failed probe is remembered too and never retried.
    static const bool invalid = !probeDevice();
    return invalid;
}
