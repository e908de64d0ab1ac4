#pragma once

#include <QApplication>

class QTimer;

// The application object. Its 16 ms tick drives the program's main loop: the deferred calls
// and the 3D frame step. The tick runs inside every event loop, modal ones included.
class QDomivoApp : public QApplication {
    Q_OBJECT
public:
    QDomivoApp(int& argc, char** argv);
    ~QDomivoApp() override;

    static constexpr int kTickMs = 16;

    QTimer* tickTimer() const { return m_tickTimer; }

public Q_SLOTS:
    // One application tick.
    void doTimerOp();
    void stopTickTimer();
    void startTickTimer();
    static QDomivoApp* single();

private:
    QTimer* m_tickTimer;
    static QDomivoApp* s_instance;
};
