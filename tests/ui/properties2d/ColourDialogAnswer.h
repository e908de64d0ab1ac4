#pragma once

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

// Answers the next colour dialog from inside its own event loop: notes how it was opened,
// runs the test's step, then picks the colour or, without one, cancels.
class ColourDialogAnswer
{
public:
    struct Seen {
        bool shown = false;
        QColor initial;
        bool alphaShown = false;
    };

    explicit ColourDialogAnswer(std::optional<QColor> pick, std::function<void()> whileOpen = {})
        : m_state(std::make_shared<State>())
    {
        m_state->pick = pick;
        m_state->whileOpen = std::move(whileOpen);
        m_state->clock.start();
        poll(m_state);
    }
    ~ColourDialogAnswer() { m_state->active = false; }

    const Seen& seen() const { return m_state->seen; }

private:
    struct State {
        std::optional<QColor> pick;
        std::function<void()> whileOpen;
        Seen seen;
        bool active = true;
        QElapsedTimer clock;
    };

    static void poll(const std::shared_ptr<State>& state)
    {
        QTimer::singleShot(10, [state] {
            if (!state->active)
                return;
            if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                state->seen = {true, dialog->currentColor(), dialog->testOption(QColorDialog::ShowAlphaChannel)};
                if (state->whileOpen)
                    state->whileOpen();
                if (state->pick) {
                    dialog->setCurrentColor(*state->pick);
                    dialog->accept();
                } else {
                    dialog->reject();
                }
                return;
            }
            if (state->clock.elapsed() < 5000)
                poll(state);
        });
    }

    std::shared_ptr<State> m_state;
};
