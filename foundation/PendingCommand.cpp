/*
 * Tracks the live edit holders in one process-wide list and undoes a held command when an
 * exception's unwinding destroys its holder.
 */
#include "foundation/PendingCommand.h"

#include "foundation/Log.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace {

// Every holder of the process, oldest first. Few: the drag tools' members and the odd local.
std::vector<PendingEdit*>& holders()
{
    static std::vector<PendingEdit*> list;
    return list;
}

} // namespace

PendingEdit::PendingEdit() : m_uncaughtAtStart(std::uncaught_exceptions())
{
    holders().push_back(this);
}

PendingEdit::~PendingEdit()
{
    // Compared with the starting count, so a holder made during unwinding (count 1) rolls back
    // only if a further exception raises it to 2.
    if (m_command && std::uncaught_exceptions() > m_uncaughtAtStart) {
        // An exception leaving a destructor would end the program.
        try {
            rollBack();
        } catch (...) {
            writeLog("an edit cut short could not be taken back");
        }
    }
    std::vector<PendingEdit*>& list = holders();
    list.erase(std::find(list.begin(), list.end(), this));
}

void PendingEdit::rollBack()
{
    // Moved out before undo, so newestHeld already passes over this holder.
    const std::unique_ptr<ICommand> command = std::move(m_command);
    if (command)
        command->undo();
}

PendingEdit* PendingEdit::newestHeld()
{
    const std::vector<PendingEdit*>& list = holders();
    const auto held = std::find_if(list.rbegin(), list.rend(), [](const PendingEdit* h) { return h->m_command != nullptr; });
    return held == list.rend() ? nullptr : *held;
}
