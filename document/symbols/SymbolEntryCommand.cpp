/*
 * Moves one entry in and out of the library, with m_removed telling who owns it: the library while
 * false, this command while true. The weak reference turns null once the entry has ended
 * elsewhere, and undo is then refused.
 */
#include "document/symbols/SymbolEntryCommand.h"

#include "document/symbols/ISymbolManager.h"
#include "document/symbols/SymbolDefine.h"

SymbolEntryCommand::SymbolEntryCommand(SymbolDefine* entry, bool removed, int place)
    : m_removed(removed), m_place(place)
{
    m_entry.assign(entry);
}

SymbolEntryCommand::~SymbolEntryCommand()
{
    if (SymbolDefine* entry = m_entry.get(); entry && m_removed)
        entry->destroy();
}

bool SymbolEntryCommand::canUndo()
{
    return m_entry.get() != nullptr;
}

void SymbolEntryCommand::exchange()
{
    SymbolDefine* entry = m_entry.get();
    ISymbolManager* library = ISymbolManager::service();
    if (!entry || !library)
        return;
    if (m_removed) {
        library->putBack(entry, m_place);
        m_removed = false;
        return;
    }
    const int place = library->takeOut(entry);
    // An entry the library no longer lists is not this command's to end.
    if (place < 0)
        return;
    // Remembers the place just vacated, so the next exchange puts the entry back there.
    m_place = place;
    m_removed = true;
}
