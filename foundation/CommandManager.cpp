#include "foundation/CommandManager.h"

#include "foundation/ChangeGate.h"
#include "foundation/RedrawBatch.h"

ICommandManager* ICommandManager::service()
{
    return dynamic_cast<ICommandManager*>(ServiceRegistry::instance()->getService(serviceId));
}

ICommandManager::~ICommandManager()
{
    clear();
}

void ICommandManager::deleteInOrder(CommandList& list)
{
    // Deleting a command can end the entity it holds, so the order is kept: first to last.
    for (auto& command : list)
        command.reset();
    list.clear();
}

void ICommandManager::runOrPutBack(std::unique_ptr<ICommand>& command, void (ICommand::*step)(), CommandList& from)
{
    // Out of the lists while it runs, so that what it sets off may push or undo; a command
    // that throws goes back where it was rather than being lost (deleting it could end the
    // entity it holds). The redraws it sets off are sent at its end, once for each entity,
    // before the gate weighs the design.
    RedrawBatch batch;
    try {
        (command.get()->*step)();
        batch.send();
    } catch (...) {
        from.push_back(std::move(command));
        throw;
    }
}

void ICommandManager::push(ICommand* command)
{
    // A clean point among the commands that could have been redone goes with them.
    if (m_cleanUndoCount > undoCount())
        m_cleanUndoCount = kNoCleanPoint;
    m_undo.emplace_back(command);
    deleteInOrder(m_redo);
    ++m_changeCount;
    changed.emit();
}

void ICommandManager::continueLast(std::unique_ptr<ICommand> back)
{
    // The step's state from before the write is gone: a clean point there, or among the
    // commands that could have been redone, goes with it.
    if (m_cleanUndoCount >= undoCount())
        m_cleanUndoCount = kNoCleanPoint;
    deleteInOrder(m_redo);
    m_continued.push_back({std::move(back), undoCount(), m_writes++});
    ++m_changeCount;
    changed.emit();
}

void ICommandManager::takeStep(CommandList& from, CommandList& to, void (ICommand::*step)(),
                               void (ICommand::*back)())
{
    if (from.empty())
        return;
    std::unique_ptr<ICommand> command = std::move(from.back());
    from.pop_back();
    runOrPutBack(command, step, from);
    ++m_changeCount;
    if (!ChangeGate::admits()) {
        // The design is as it was before the step; the gate has told the user why.
        runOrPutBack(command, back, to);
        from.push_back(std::move(command));
        changed.emit();
        return;
    }
    to.push_back(std::move(command));
    changed.emit();
}

void ICommandManager::discardDeadCommands()
{
    while (!m_undo.empty() && !m_undo.back()->canUndo()) {
        // Dropping the command changes nothing in the design: a clean point at the design as
        // it is stays, one beneath it can no longer be reached, one above it moves down.
        const int count = undoCount();
        if (m_cleanUndoCount >= count)
            --m_cleanUndoCount;
        else
            m_cleanUndoCount = kNoCleanPoint;
        m_undo.pop_back();
    }
    dropContinuedAbove(undoCount());
}

void ICommandManager::dropContinuedAbove(int count)
{
    while (!m_continued.empty() && m_continued.back().undoCount > count)
        m_continued.pop_back();
}

void ICommandManager::undo()
{
    discardDeadCommands();
    takeStep(m_undo, m_redo, &ICommand::undo, &ICommand::redo);
    // The writes that continued the step undone go with it.
    dropContinuedAbove(undoCount());
}

void ICommandManager::redo()
{
    takeStep(m_redo, m_undo, &ICommand::redo, &ICommand::undo);
}

void ICommandManager::rollBackTo(const Mark& mark)
{
    if (mark.undoCount < 0)
        return;
    bool any = false;
    for (;;) {
        // Newest first: a write that continued a step came after the step's push. Each is out
        // of its list before it runs: one that fails to undo is dropped all the same.
        if (!m_continued.empty() && m_continued.back().serial >= mark.writes
            && m_continued.back().undoCount == undoCount()) {
            const std::unique_ptr<ICommand> back = std::move(m_continued.back().back);
            m_continued.pop_back();
            any = true;
            back->undo();
        } else if (undoCount() > mark.undoCount) {
            // The state taken back (and the redo list's, whose counts no longer hold) is gone.
            if (m_cleanUndoCount >= undoCount())
                m_cleanUndoCount = kNoCleanPoint;
            const std::unique_ptr<ICommand> command = std::move(m_undo.back());
            m_undo.pop_back();
            dropContinuedAbove(undoCount());
            any = true;
            command->undo();
        } else {
            break;
        }
    }
    if (!any)
        return;
    ++m_changeCount;
    changed.emit();
}

void ICommandManager::clear()
{
    m_continued.clear();
    deleteInOrder(m_redo);
    deleteInOrder(m_undo);
    m_cleanUndoCount = 0;
}

void ICommandManager::markClean()
{
    m_cleanUndoCount = undoCount();
}

const ICommand* ICommandManager::lastUndoCommand() const
{
    return m_undo.empty() ? nullptr : m_undo.back().get();
}
