#pragma once

#include "foundation/Signal.h"

#include <QThread>

// A worker thread that emits `work` once on itself and ends. Connect to `work` before
// start() and leave the connections alone while it runs. Deleting the object while the work
// runs asks it to stop (isInterruptionRequested() turns true; long work should poll it) and
// waits for it to return.
class QWorkThread : public QThread {
public:
    explicit QWorkThread(QObject* parent = nullptr);
    ~QWorkThread() override;

    Signal<void()> work;

protected:
    void run() override;
};
