/*
 * Runs the deferred calls and the 3D engine's frame step from one repeating timer, which ticks
 * from construction until stopTickTimer and again after startTickTimer.
 */
#include "app/QDomivoApp.h"

#include "foundation/DeferredCallQueue.h"
#include "render/engine/RenderEngine.h"
#include "widgets/KeyboardReturn.h"

#include <QTimer>

QDomivoApp* QDomivoApp::s_instance = nullptr;

QDomivoApp::QDomivoApp(int& argc, char** argv) : QApplication(argc, argv)
{
    m_tickTimer = new QTimer(this);
    m_tickTimer->setInterval(kTickMs);
    m_tickTimer->start();
    connect(m_tickTimer, &QTimer::timeout, this, &QDomivoApp::doTimerOp);
    s_instance = this;
    installKeyboardReturn(*this);
}

QDomivoApp::~QDomivoApp()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void QDomivoApp::doTimerOp()
{
    DeferredCallQueue::run();
    // The timer already ticks while the update check shows its boxes, before runShell makes the
    // engine; without an engine a tick only runs the deferred calls.
    if (RenderEngine* engine = RenderEngine::existing())
        engine->frameStep();
}

void QDomivoApp::stopTickTimer()
{
    m_tickTimer->stop();
}

void QDomivoApp::startTickTimer()
{
    m_tickTimer->start();
}

QDomivoApp* QDomivoApp::single()
{
    return s_instance;
}
