#pragma once

#include "plan2d/IView2DEventHandler.h"

#include <QAbstractButton>
#include <QPointer>
#include <memory>

// Base of every tool: a handler bound to a tool button of the 2D tool panel. Escape leaves
// the tool through deferred calls: on the next tick the slots are cleared, on the tick after
// the next handler (the select tool) takes slot 1 and its button is checked.
class WithButtonViewHandler : public IView2DEventHandler {
public:
    WithButtonViewHandler() = default;

    // Escape: notes it and posts the clearing of the slots; consumes only Escape.
    bool keyPressed(QKeyEvent* event, IView2D* view) override;
    // Unchecks the button, hides the tip, restores the cursor and, after an Escape, posts the
    // return to the next handler. Tools that override it clean up first, then call this.
    void deactivate() override;

    // Puts the tool into slot 1 (slots 2 and 3 stay) and checks its button.
    void install();
    // Takes the tool out of slot 1 and unchecks its button.
    void uninstall();
    // Clears the slots; then, when the button is checked, puts the tool into slot 1.
    void syncWithButton();
    // Clears the slots, puts the next handler into slot 1 and checks its button.
    void returnToNextHandler();

    QAbstractButton* button() const { return m_button; }
    void setButtonChecked(bool checked) { setChecked(m_button, checked); }
    void setButton(QAbstractButton* button) { m_button = button; }
    WithButtonViewHandler* nextHandler() const { return m_nextHandler; }
    void setNextHandler(WithButtonViewHandler* next) { m_nextHandler = next; }
    bool isEscapePressed() const { return m_escapePressed; }

private:
    static void setChecked(QAbstractButton* button, bool checked);

    // The button belongs to the tool panel; a guarded pointer survives its deletion.
    QPointer<QAbstractButton> m_button;
    WithButtonViewHandler* m_nextHandler = nullptr;
    bool m_escapePressed = false;
    // Deferred calls posted by the handler run only while it still exists.
    std::shared_ptr<WithButtonViewHandler*> m_self = std::make_shared<WithButtonViewHandler*>(this);
};
