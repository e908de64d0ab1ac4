/*
 * Ties a tool's place in slot 1 to the checked state of its button. Escape runs in stages:
 * keyPressed() sets a flag and posts the clearing of the slots, and a deactivate() that finds the
 * flag set posts the change to the next handler. The service is looked up anew at each step, since
 * it may be absent.
 */
#include "plan2d/WithButtonViewHandler.h"

#include "foundation/DeferredCallQueue.h"
#include "plan2d/IView2D.h"
#include "plan2d/IViewService2D.h"

#include <QKeyEvent>
#include <QWidget>

namespace {
// Keys reach the tools only through the plan view, and the button that armed the tool does
// not take the keyboard from wherever it was. Qt gives a hidden view none.
void giveViewTheKeyboard(IViewService2D* service)
{
    if (IView2D* view = service->view())
        view->widget()->setFocus(Qt::OtherFocusReason);
}
} // namespace

bool WithButtonViewHandler::keyPressed(QKeyEvent* event, IView2D*)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    m_escapePressed = true;
    // Posted so that the slots do not change while this key event is still being handled. The call
    // captures nothing of the handler, so it may run after the handler has gone.
    DeferredCallQueue::post([] {
        if (IViewService2D* service = IViewService2D::service())
            service->clearHandlers();
    });
    return true;
}

void WithButtonViewHandler::deactivate()
{
    setChecked(m_button, false);
    if (IView2D* view = IViewService2D::registeredView()) {
        view->setTipText(QString());
        view->widget()->unsetCursor();
    }
    // Without an Escape the tool is leaving for another reason, and bringing in the next handler
    // would push out whatever takes its place.
    if (m_nextHandler && m_escapePressed)
        DeferredCallQueue::post([self = std::weak_ptr<WithButtonViewHandler*>(m_self)] {
            // The weak pointer expires with the handler's own m_self, so a call that outlives the
            // handler does nothing.
            if (auto handler = self.lock())
                (*handler)->returnToNextHandler();
        });
    // Reset at the end of each deactivation, so that one Escape causes one return. A tool that
    // overrides deactivate() can still read the flag before it calls this.
    m_escapePressed = false;
}

void WithButtonViewHandler::install()
{
    if (IViewService2D* service = IViewService2D::service()) {
        service->setHandler(this, 1);
        giveViewTheKeyboard(service);
    }
    setChecked(m_button, true);
}

void WithButtonViewHandler::uninstall()
{
    if (IViewService2D* service = IViewService2D::service())
        service->removeHandler(this, 1);
    setChecked(m_button, false);
}

void WithButtonViewHandler::syncWithButton()
{
    IViewService2D* service = IViewService2D::service();
    if (!service)
        return;
    service->clearHandlers();
    // Read after the clearing, so an uncheck that the clearing brings about counts and the tool is
    // not put back.
    if (m_button && m_button->isChecked()) {
        service->setHandler(this, 1);
        giveViewTheKeyboard(service);
    }
}

void WithButtonViewHandler::returnToNextHandler()
{
    IViewService2D* service = IViewService2D::service();
    if (!service)
        return;
    service->clearHandlers();
    service->setHandler(m_nextHandler, 1);
    if (m_nextHandler)
        setChecked(m_nextHandler->m_button, true);
}

void WithButtonViewHandler::setChecked(QAbstractButton* button, bool checked)
{
    // The button may be unset or already deleted with its panel. A change of state emits toggled()
    // but not clicked().
    if (button)
        button->setChecked(checked);
}
