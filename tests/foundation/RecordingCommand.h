#pragma once

#include "foundation/Command.h"

#include <string>
#include <vector>

// A command that writes what happens to it ("u1" undo, "r1" redo, "d1" deleted) into a
// shared journal, and can be told that it has nothing left to undo.
class RecordingCommand : public ICommand
{
public:
    RecordingCommand(std::vector<std::string>& journal, int id, bool undoable = true)
        : m_journal(journal)
        , m_id(std::to_string(id))
        , m_undoable(undoable)
    {
    }
    ~RecordingCommand() override { m_journal.push_back("d" + m_id); }

    void undo() override { m_journal.push_back("u" + m_id); }
    void redo() override { m_journal.push_back("r" + m_id); }
    bool canUndo() override { return m_undoable; }

private:
    std::vector<std::string>& m_journal;
    std::string m_id;
    bool m_undoable;
};
