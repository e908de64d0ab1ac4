/*
 * Flips the closed flag of whichever lamp type the entity proves to be and records the change for
 * undo. Null or another type matches neither cast, and nothing happens.
 */
#include "ui/LampSwitch.h"

#include "document/contents/HomeLampLight.h"
#include "document/contents/HomePointLight.h"
#include "foundation/CommandManager.h"
#include "foundation/EventBoundary.h"
#include "foundation/PropertyModifyCommand.h"

#include <memory>

namespace {

void pushStep(std::unique_ptr<ICommand> step)
{
    // Without a command manager the step is deleted on return; the lamp has switched all the same.
    if (ICommandManager* commands = ICommandManager::service())
        commands->push(step.release());
}

} // namespace

void toggleLampSwitch(HomeEntityBase* entity)
{
    EventBoundary::run("lamp switch", [&] {
        if (auto* spot = dynamic_cast<HomeLampLight*>(entity)) {
            // Made while the lamp still has its old state.
            auto step = std::make_unique<PropertyModifyCommand>(spot, "isClosed");
            spot->setClosed(!spot->isClosed());
            pushStep(std::move(step));
        } else if (auto* ceiling = dynamic_cast<HomePointLight*>(entity)) {
            auto step = std::make_unique<PropertyModifyCommand>(ceiling, "isClosed");
            ceiling->setClosed(!ceiling->isClosed());
            pushStep(std::move(step));
        }
    });
}
