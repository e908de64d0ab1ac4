#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/WeakRef.h"

class SymbolDefine;

// Records that an imported symbol entered the design's symbol library (removed false) or
// left it (removed true), with the place it takes there. Undo and redo both move the entry
// between the library and this command; while the command holds it, the entry ends with
// the command.
class SymbolEntryCommand : public SwapCommand
{
public:
    SymbolEntryCommand(SymbolDefine* entry, bool removed, int place);
    ~SymbolEntryCommand() override;

    bool canUndo() override;

private:
    void exchange() override;

    WeakRef<SymbolDefine> m_entry;
    bool m_removed;
    int m_place;
};
