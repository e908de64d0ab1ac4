#pragma once

#include "foundation/Command.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/Signal.h"

#include <memory>
#include <vector>

// The undo and redo lists. Pushing records a change already made; undo and redo run the
// commands and move them between the lists.
class ICommandManager : public IService
{
public:
    static constexpr const char* serviceId = "kjKM7SknOii=";
    // The registered service, or null before start-up has registered one.
    static ICommandManager* service();

    ICommandManager() = default;
    ~ICommandManager() override;
    ICommandManager(const ICommandManager&) = delete;
    ICommandManager& operator=(const ICommandManager&) = delete;

    // Takes ownership; drops every command that could have been redone.
    void push(ICommand* command);
    // A write that goes on with the newest step (the next keystroke of typing, the next
    // picture dropped on the same row): the step stays one, undone and redone whole, and the
    // write is a change of the design as a push is (the commands that could have been redone
    // are dropped). `back` puts back what this write alone changed, so that the entry from
    // the event loop that made it can still take it back (EventBoundary); it is kept until
    // settle, or until its step leaves the undo list.
    void continueLast(std::unique_ptr<ICommand> back);
    // Discards the commands at the end of the undo list that can no longer be undone,
    // then undoes the first one that can. A command whose undo or redo throws stays where
    // it was and the exception goes on to the caller. With nothing to undo (redo) nothing
    // is announced: the design has not changed. A step that ChangeGate refuses (an undone
    // removal would take the design past what its file may hold) is taken back at once:
    // the command stays where it was.
    void undo();
    void redo();
    // Where the history stands: the commands pushed and the writes that continued a step so
    // far. An entry from the event loop marks it as it begins (EventBoundary).
    struct Mark {
        int undoCount = 0;
        unsigned long long writes = 0;
    };
    Mark mark() const { return {undoCount(), m_writes}; }
    // Takes back what was pushed and written since the mark, newest first: undoes and deletes
    // the commands pushed since, and undoes the writes that continued a step, and emits
    // changed once if there were any. The redo list is left as it is. For the event boundary
    // (EventBoundary).
    void rollBackTo(const Mark& mark);
    // The writes so far can no longer be taken back one by one (the outermost entry from the
    // event loop has ended): what continueLast kept to put them back goes.
    void settle() { m_continued.clear(); }
    // Deletes every command, the redo list first; emits nothing. The design as it is then
    // counts as unmodified.
    void clear();

    // The design as it is now is the saved one (a save, an open, a new design).
    void markClean();
    // Whether undo and redo have brought the design back to where markClean left it. A push
    // made once that point was undone drops the way back to it with the redo list: from then
    // on only markClean makes the design clean again. Every edit that changes what a save
    // writes is pushed, and one that changes nothing saved is not, so this is what tells a
    // design modified.
    bool isClean() const { return m_cleanUndoCount == undoCount(); }

    int undoCount() const { return static_cast<int>(m_undo.size()); }
    // Grows with every push, write that continues a step, undo, redo and rollback: an entry
    // from the event loop that saw it grow has changed the design (EventBoundary).
    unsigned changeCount() const { return m_changeCount; }
    // The command the next undo would take, or null.
    const ICommand* lastUndoCommand() const;

    // The design changed: a command was pushed, undone, redone or rolled back, or a write
    // continued a step. The main window marks the design modified on it.
    Signal<void()> changed;

private:
    using CommandList = std::vector<std::unique_ptr<ICommand>>;
    static void deleteInOrder(CommandList& list);
    static void runOrPutBack(std::unique_ptr<ICommand>& command, void (ICommand::*step)(), CommandList& from);
    // Runs the newest command of `from` and moves it to `to`; nothing when `from` is empty.
    // When ChangeGate refuses the design it makes, the command runs `back` and returns.
    void takeStep(CommandList& from, CommandList& to, void (ICommand::*step)(), void (ICommand::*back)());

    // Drops the commands at the end of the undo list that can no longer be undone.
    void discardDeadCommands();
    // Drops what puts back the writes of steps no longer in the undo list.
    void dropContinuedAbove(int undoCount);

    CommandList m_undo;
    CommandList m_redo;
    // A write that continued the step undoCount steps deep, and what puts it back.
    struct ContinuedWrite {
        std::unique_ptr<ICommand> back;
        int undoCount = 0;
        unsigned long long serial = 0;
    };
    std::vector<ContinuedWrite> m_continued;
    unsigned long long m_writes = 0;
    // How many commands the undo list held at the clean point; kNoCleanPoint once it cannot
    // be reached again. Undo and redo move along the lists, so a count names the point.
    static constexpr int kNoCleanPoint = -1;
    int m_cleanUndoCount = 0;
    unsigned m_changeCount = 0;
};
