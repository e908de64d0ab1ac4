#include "foundation/PendingCommand.h"

#include "foundation/Log.h"

#include <exception>

namespace {
// The newest holder; each one links to the one made before it.
PendingEdit* g_newest = nullptr;
} // namespace

PendingEdit::PendingEdit() : m_uncaughtAtStart(std::uncaught_exceptions()), m_previous(g_newest)
{
    if (g_newest)
        g_newest->m_next = this;
    g_newest = this;
}

PendingEdit::~PendingEdit()
{
    if (m_command && std::uncaught_exceptions() > m_uncaughtAtStart) {
        try {
            rollBack();
        } catch (...) {
            writeLog("an edit cut short could not be taken back");
        }
    }
    if (m_next)
        m_next->m_previous = m_previous;
    else
        g_newest = m_previous;
    if (m_previous)
        m_previous->m_next = m_next;
}

void PendingEdit::rollBack()
{
    const std::unique_ptr<ICommand> command = std::move(m_command);
    if (command)
        command->undo();
}

PendingEdit* PendingEdit::newestHeld()
{
    PendingEdit* held = g_newest;
    while (held && !held->m_command)
        held = held->m_previous;
    return held;
}
