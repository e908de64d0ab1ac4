#pragma once

#include "foundation/Command.h"

// A command that keeps the state on the other side of the change: undo and redo are the
// same exchange of the kept state with the current one.
class SwapCommand : public ICommand
{
public:
    void undo() override { exchange(); }
    void redo() override { exchange(); }

protected:
    virtual void exchange() = 0;
};
