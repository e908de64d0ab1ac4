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
    for (auto& child : m_children)
        child->undo();
}

void MultipleCommand::redo()
{
    for (auto& child : m_children)
        child->redo();
}
