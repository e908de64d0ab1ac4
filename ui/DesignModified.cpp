#include "ui/DesignModified.h"

#include "foundation/CommandManager.h"

void markDesignModified()
{
    if (ICommandManager* commands = ICommandManager::service())
        commands->markModifiedOutsideHistory();
}
