#include "foundation/QWorkThread.h"

QWorkThread::QWorkThread(QObject* parent) : QThread(parent) {}

QWorkThread::~QWorkThread()
{
    // Destroying a running QThread aborts the process, and the work still reads `work`'s
    // connections: stop and wait before anything goes.
    requestInterruption();
    wait();
    work.disconnectAll();
}

void QWorkThread::run()
{
    work.emit();
}
