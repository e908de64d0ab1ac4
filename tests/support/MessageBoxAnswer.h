#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <memory>

// Answers the next message box a test makes appear: from a timer of the event loop that the
// box itself runs, it notes what the box showed and presses its default button (Ok for the
// boxes of the program). A box that never comes is noted as not seen after timeoutMs.
class MessageBoxAnswer {
public:
    struct Seen {
        bool shown = false;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        QWidget* parent = nullptr;
        Qt::TextFormat textFormat = Qt::AutoText;
        QSize size;
    };

    // With a button, that button of the box is pressed instead of its default one.
    explicit MessageBoxAnswer(int timeoutMs = 5000, QMessageBox::StandardButton answer = QMessageBox::NoButton)
        : state(std::make_shared<State>())
    {
        state->timeoutMs = timeoutMs;
        state->answer = answer;
        state->clock.start();
        poll(state);
    }

    // An answer that has gone out of scope answers nothing more: its timers may still be
    // queued and would otherwise take a later test's box.
    ~MessageBoxAnswer() { state->active = false; }
    MessageBoxAnswer(const MessageBoxAnswer&) = delete;
    MessageBoxAnswer& operator=(const MessageBoxAnswer&) = delete;

    const Seen& seen() const { return state->seen; }

private:
    struct State {
        Seen seen;
        int timeoutMs = 0;
        QMessageBox::StandardButton answer = QMessageBox::NoButton;
        bool active = true;
        QElapsedTimer clock;
    };

    static void poll(const std::shared_ptr<State>& state)
    {
        QTimer::singleShot(10, [state] {
            if (!state->active)
                return;
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box) {
                state->seen = {true, box->icon(), box->windowTitle(), box->text(), box->parentWidget(),
                               box->textFormat(), box->size()};
                QAbstractButton* button = state->answer != QMessageBox::NoButton ? box->button(state->answer)
                                          : box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton())
                                                               : box->button(QMessageBox::Ok);
                if (button)
                    button->click();
                else
                    box->reject();
                return;
            }
            if (state->clock.elapsed() < state->timeoutMs)
                poll(state);
        });
    }

    std::shared_ptr<State> state;
};
