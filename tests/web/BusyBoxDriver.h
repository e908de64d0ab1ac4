#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <memory>

// Watches for the busy box of a web request from the event loop the request keeps running,
// notes when it appeared and, when asked, presses its "取消" after cancelAfterMs.
class BusyBoxDriver {
public:
    explicit BusyBoxDriver(int cancelAfterMs = -1) : state(std::make_shared<State>())
    {
        state->cancelAfterMs = cancelAfterMs;
        state->clock.start();
        poll(state);
    }

    // Notes whether the box had shown when a timer of deadlineMs, started now, fires. A loaded
    // machine makes timers late but keeps their order, and the box's own delay is a timer of
    // the same event loop: this holds on a busy machine where a wall-clock bound would not.
    void noteShownBy(int deadlineMs)
    {
        const std::shared_ptr<State> watched = state;
        QTimer::singleShot(deadlineMs, [watched] { watched->shownByDeadline = watched->shownAt >= 0; });
    }
    bool shownByDeadline() const { return state->shownByDeadline; }
    ~BusyBoxDriver() { state->active = false; }
    BusyBoxDriver(const BusyBoxDriver&) = delete;
    BusyBoxDriver& operator=(const BusyBoxDriver&) = delete;

    // Milliseconds from this driver's start; -1 when it did not happen.
    qint64 shownAtMs() const { return state->shownAt; }
    qint64 cancelledAtMs() const { return state->cancelledAt; }
    qint64 nowMs() const { return state->clock.elapsed(); }
    QDialog* lastBox() const { return state->box; }

private:
    struct State {
        int cancelAfterMs = -1;
        bool active = true;
        qint64 shownAt = -1;
        qint64 cancelledAt = -1;
        bool shownByDeadline = false;
        QDialog* box = nullptr;
        QElapsedTimer clock;
    };

    static void poll(const std::shared_ptr<State>& state)
    {
        QTimer::singleShot(10, [state] {
            if (!state->active)
                return;
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box && box->objectName() == "webBusyBox" && box->isVisible()) {
                if (state->shownAt < 0)
                    state->shownAt = state->clock.elapsed();
                state->box = box;
                if (state->cancelAfterMs >= 0 && state->cancelledAt < 0
                    && state->clock.elapsed() >= state->cancelAfterMs) {
                    if (auto* cancel = box->findChild<QPushButton*>("webBusyCancel")) {
                        state->cancelledAt = state->clock.elapsed();
                        cancel->click();
                    }
                }
            }
            if (state->clock.elapsed() < 20000)
                poll(state);
        });
    }

    std::shared_ptr<State> state;
};
