#pragma once

#include <functional>

// Whether the design as it stands after a change may stay. A design file holds only so much,
// and the program must never make a design it refuses to open: a change that takes the design
// past that is taken back where it was made, by EventBoundary for the edits of an entry from
// the event loop and by ICommandManager for undo and redo. The document sets the check (it
// weighs the design) and tells the user why when it refuses; without a check every change
// stays.
class ChangeGate {
public:
    using Check = std::function<bool()>;
    // Replaces the check; an empty one removes it.
    static void set(Check check);
    // Asks the check; true without one.
    static bool admits();
};
