#pragma once

// An undoable edit. The change itself is made by whoever records it; the command only
// knows how to take it back and bring it again.
class ICommand
{
public:
    virtual ~ICommand() = default;
    virtual void undo() = 0;
    virtual void redo() = 0;
    // False once the command has nothing left to act on; the manager then discards it.
    virtual bool canUndo() { return true; }
};
