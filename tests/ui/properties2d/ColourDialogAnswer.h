#pragma once

#include "support/ModalAnswer.h"

#include <QColor>
#include <QColorDialog>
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
        : m_seen(std::make_shared<Seen>()),
          m_answer(5000, [seen = m_seen, pick, whileOpen = std::move(whileOpen)](QColorDialog* dialog) {
              *seen = {true, dialog->currentColor(), dialog->testOption(QColorDialog::ShowAlphaChannel)};
              if (whileOpen)
                  whileOpen();
              if (pick) {
                  dialog->setCurrentColor(*pick);
                  dialog->accept();
              } else {
                  dialog->reject();
              }
          })
    {
    }

    const Seen& seen() const { return *m_seen; }

private:
    std::shared_ptr<Seen> m_seen;
    ModalAnswer<QColorDialog> m_answer;
};
