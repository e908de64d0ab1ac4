#include "scene3d/tools/WithButton3DViewHandler.h"

#include "foundation/DeferredCallQueue.h"
#include "render/engine/IView3DService.h"
#include "render/scene/IView3D.h"

#include <QAbstractButton>

namespace {
constexpr int EscapeKey = 27;

void clearTools()
{
    if (IView3DService* service = IView3DService::instance())
        service->clearToolHandlers();
}

// Keys reach the tools only through the view, and the button that armed the tool does not
// take the keyboard from wherever it was.
void giveViewTheKeyboard(IView3DService* service)
{
    if (IView3D* view = service->view())
        view->takeKeyboard();
}
} // namespace

bool WithButton3DViewHandler::keyPressed(View3DKeyEvent* event, IView3D*)
{
    if (event->virtualKey != EscapeKey)
        return false;
    DeferredCallQueue::post(clearTools);
    return true;
}

void WithButton3DViewHandler::deactivate()
{
    if (button)
        button->setChecked(false);
    deactivated.emit();
}

void WithButton3DViewHandler::install()
{
    if (IView3DService* service = IView3DService::instance()) {
        service->setHandler(this, slot);
        giveViewTheKeyboard(service);
    }
    if (button)
        button->setChecked(true);
}

void WithButton3DViewHandler::uninstall()
{
    if (IView3DService* service = IView3DService::instance())
        service->removeHandler(this, slot);
    if (button)
        button->setChecked(false);
}

void WithButton3DViewHandler::onButtonToggled()
{
    IView3DService* service = IView3DService::instance();
    if (!service)
        return;
    // Clearing unchecks the buttons of the other tools; a click on the active tool's button
    // has already unchecked this one, so it stays out.
    service->clearToolHandlers();
    if (button && button->isChecked()) {
        service->setHandler(this, slot);
        giveViewTheKeyboard(service);
    } else {
        service->clearToolHandlers();
    }
}
