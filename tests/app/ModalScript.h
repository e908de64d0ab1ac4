#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>

// Answers the modal windows a test makes appear, one step per window in the order they
// come: each step gets the window (a message box, a file dialog...) from a timer of the
// event loop the window runs, and must close it. Steps left over after timeoutMs are
// dropped, so a window that never comes cannot hang the test; pending() tells.
class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;

    explicit ModalScript(int timeoutMs = 5000) : m_state(std::make_shared<State>())
    {
        m_state->timeoutMs = timeoutMs;
        m_state->clock.start();
    }
    // Steps not yet taken must not answer the windows of whatever runs next.
    ~ModalScript() { m_state->steps.clear(); }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    ModalScript& then(Step step)
    {
        m_state->steps.push_back(std::move(step));
        if (m_state->steps.size() == 1)
            poll(m_state);
        return *this;
    }
    int pending() const { return int(m_state->steps.size()); }

private:
    struct State {
        std::deque<Step> steps;
        QPointer<QWidget> last;
        int timeoutMs = 0;
        QElapsedTimer clock;
    };

    static void poll(const std::shared_ptr<State>& state)
    {
        QTimer::singleShot(10, [state] {
            if (state->steps.empty())
                return;
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != state->last) {
                state->last = modal;
                Step step = std::move(state->steps.front());
                state->steps.pop_front();
                step(modal);
            } else if (state->clock.elapsed() > state->timeoutMs) {
                state->steps.clear();
                return;
            }
            poll(state);
        });
    }

    std::shared_ptr<State> m_state;
};
