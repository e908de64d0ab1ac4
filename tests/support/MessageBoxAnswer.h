#pragma once

#include "support/ModalAnswer.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <memory>

// The box's default button, else its OK.
inline QAbstractButton* defaultAnswer(QMessageBox* box)
{
    return box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton()) : box->button(QMessageBox::Ok);
}

// Answers the box with the button; without one, the box is rejected.
inline void answerWith(QMessageBox* box, QAbstractButton* button)
{
    if (button)
        button->click();
    else
        box->reject();
}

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
        // The texts of its buttons, as they show.
        QStringList buttons;
    };

    // With a button, that button of the box is pressed instead of its default one.
    explicit MessageBoxAnswer(int timeoutMs = 5000, QMessageBox::StandardButton answer = QMessageBox::NoButton)
        : m_seen(std::make_shared<Seen>()), m_answer(timeoutMs, [seen = m_seen, answer](QMessageBox* box) {
              *seen = {true, box->icon(), box->windowTitle(), box->text(), box->parentWidget(), box->textFormat(),
                       box->size(), {}};
              for (QAbstractButton* shown : box->buttons())
                  seen->buttons << shown->text();
              answerWith(box, answer != QMessageBox::NoButton ? box->button(answer) : defaultAnswer(box));
          })
    {
    }

    const Seen& seen() const { return *m_seen; }

private:
    std::shared_ptr<Seen> m_seen;
    ModalAnswer<QMessageBox> m_answer;
};
