#pragma once

#include "ui/DesignModified.h"

class HomeEntityBase;

// Turns the lamp off when it shines and on when it is off. The switch is saved with the
// design, but it is no undo step.
template<class Lamp>
void toggleLampSwitch(HomeEntityBase* entity)
{
    auto* lamp = dynamic_cast<Lamp*>(entity);
    if (!lamp)
        return;
    lamp->setClosed(!lamp->isClosed());
    markDesignModified();
}
