#include "foundation/MultipleCommand.h"

MultipleCommand::~MultipleCommand()
{
    // Children go first to last, as they were added.
    for (auto& child : m_children)
        child.reset();
}

void MultipleCommand::add(ICommand* command)
{
    m_children.emplace_back(command);
}

void MultipleCommand::undo()
{
    runAll(&ICommand::undo, &ICommand::redo);
}

void MultipleCommand::redo()
{
    runAll(&ICommand::redo, &ICommand::undo);
}

void MultipleCommand::runAll(void (ICommand::*step)(), void (ICommand::*back)())
{
    std::size_t done = 0;
    try {
        for (; done < m_children.size(); ++done)
            (m_children[done].get()->*step)();
    } catch (...) {
        // All or nothing: the children that ran are taken back, newest first, so the step
        // is either whole or not taken at all when the failure goes on to the caller.
        while (done > 0)
            (m_children[--done].get()->*back)();
        throw;
    }
}
