/*
 * Hands a finished command to the undo history, or deletes it when there is none; a preview loses
 * its flag before its creation is pushed.
 */
#include "plan2d/tools/EntityPlacement.h"

#include "foundation/CommandManager.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/HomeEntityBase.h"

void pushUndoStep(ICommand* command)
{
    if (ICommandManager* commands = ICommandManager::service())
        commands->push(command);
    else
        delete command;
}

void placePreviewEntity(HomeEntityBase* entity)
{
    entity->setPreview(false);
    pushUndoStep(new CreateEntityCommand(entity, false));
}
