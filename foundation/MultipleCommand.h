#pragma once

#include "foundation/Command.h"

#include <memory>
#include <vector>

// Several commands recorded as one undo step. Undo and redo both run the children in the
// order they were added. A child that throws has the children before it taken back first.
class MultipleCommand : public ICommand
{
public:
    MultipleCommand() = default;
    ~MultipleCommand() override;
    MultipleCommand(const MultipleCommand&) = delete;
    MultipleCommand& operator=(const MultipleCommand&) = delete;

    void add(ICommand* command);

    void undo() override;
    void redo() override;

private:
    void runAll(void (ICommand::*step)(), void (ICommand::*back)());

    std::vector<std::unique_ptr<ICommand>> m_children;
};
