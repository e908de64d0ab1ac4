#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

// Answers the next modal dialog of type Dialog that a test makes appear, from a timer of the
// event loop the dialog itself runs: `answer` gets the dialog once. A dialog that has not come
// after timeoutMs is no longer waited for. An answer gone out of scope answers nothing more:
// its timers may still be queued and would otherwise take a later test's dialog.
template <class Dialog>
class ModalAnswer {
public:
    ModalAnswer(int timeoutMs, std::function<void(Dialog*)> answer) : m_state(std::make_shared<State>())
    {
        m_state->timeoutMs = timeoutMs;
        m_state->answer = std::move(answer);
        m_state->clock.start();
        poll(m_state);
    }
    ~ModalAnswer() { m_state->active = false; }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

private:
    struct State {
        std::function<void(Dialog*)> answer;
        int timeoutMs = 0;
        bool active = true;
        QElapsedTimer clock;
    };

    static void poll(const std::shared_ptr<State>& state)
    {
        QTimer::singleShot(10, [state] {
            if (!state->active)
                return;
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                state->answer(dialog);
                return;
            }
            if (state->clock.elapsed() < state->timeoutMs)
                poll(state);
        });
    }

    std::shared_ptr<State> m_state;
};
