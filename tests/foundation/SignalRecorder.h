#pragma once

#include "foundation/Signal.h"

#include <functional>
#include <string>
#include <vector>

// A delegate slot that logs "<name><round>" and then runs an optional action, so a test
// can make a slot connect, disconnect or emit while an emission is running.
struct RecordingSlot
{
    std::string name;
    std::vector<std::string>* log;
    std::function<void(int)> action;

    void call(int round)
    {
        log->push_back(name + std::to_string(round));
        if (action)
            action(round);
    }
};

using IntSignal = Signal<void(int)>;
