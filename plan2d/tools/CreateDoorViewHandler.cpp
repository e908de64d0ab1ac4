/*
 * Adds door keys to the wall attachment tool: the base class handles placing, while this class
 * supplies the door and changes the one being previewed.
 */
#include "plan2d/tools/CreateDoorViewHandler.h"

#include "document/contents/HomeDoor.h"
#include "plan2d/IView2D.h"
#include "plan2d/IViewService2D.h"

#include <QKeyEvent>

namespace {

void setViewTip(const QString& text)
{
    if (IView2D* view = IViewService2D::registeredView())
        view->setTipText(text);
}

} // namespace

CreateDoorViewHandler::~CreateDoorViewHandler() = default;

WallAttachment* CreateDoorViewHandler::createOpening()
{
    return new HomeDoor;
}

HomeDoor* CreateDoorViewHandler::previewDoor() const
{
    // The cast holds as long as createOpening makes nothing but HomeDoor; a null preview stays
    // null.
    return static_cast<HomeDoor*>(previewOpening());
}

void CreateDoorViewHandler::activate()
{
    setViewTip(QStringLiteral("按空格键切换开门类型，按 Alt 键切换门类型"));
    CreateWallAttachmentHandler::activate();
}

bool CreateDoorViewHandler::keyPressed(QKeyEvent* event, IView2D* view)
{
    // Before the pointer has been over a wall there is no door for the keys to act on.
    HomeDoor* door = previewDoor();
    // Consumed even without a door, so Space does not reach the base class from here.
    if (event->key() == Qt::Key_Space) {
        if (door)
            door->nextOpenType();
        return true;
    }
    if (event->key() == Qt::Key_Alt && door)
        door->nextDoorType();
    return CreateWallAttachmentHandler::keyPressed(event, view);
}
