#include "plan2d/tools/EntityPlacement.h"

#include "foundation/CommandManager.h"
#include "foundation/CreateEntityCommand.h"
#include "foundation/HomeEntityBase.h"

void placePreviewEntity(HomeEntityBase* entity)
{
    entity->setPreview(false);
    if (ICommandManager* commands = ICommandManager::service())
        commands->push(new CreateEntityCommand(entity, false));
}
