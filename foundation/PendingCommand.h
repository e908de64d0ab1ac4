#pragma once

#include "foundation/Command.h"

#include <memory>
#include <utility>

// The command of an edit under way: made before the edit (so it holds the state from before)
// and kept until the edit is pushed or dropped, for a drag from the press to the release. A
// tool keeps it in this holder rather than in a plain unique_ptr so that an edit cut short
// by an exception is taken back: a holder on the stack does it as the exception unwinds it,
// a member holder when the entry from the event loop fails (EventBoundary).
class PendingEdit {
public:
    PendingEdit();
    virtual ~PendingEdit();
    PendingEdit(const PendingEdit&) = delete;
    PendingEdit& operator=(const PendingEdit&) = delete;

    explicit operator bool() const { return m_command != nullptr; }
    // Undoes the held command, which puts the edited entities back as they were before the
    // edit began, then deletes it; the holder is empty afterwards, also when undo throws.
    void rollBack();
    // The holder made last among those that hold a command, or null.
    static PendingEdit* newestHeld();

protected:
    std::unique_ptr<ICommand> m_command;

private:
    int m_uncaughtAtStart;
};

template <class Command>
class PendingCommand : public PendingEdit {
public:
    PendingCommand() = default;

    PendingCommand& operator=(std::unique_ptr<Command> command)
    {
        m_command = std::move(command);
        return *this;
    }
    Command* get() const { return static_cast<Command*>(m_command.get()); }
    Command* operator->() const { return get(); }
    // Ownership passes to the caller (usually straight on to the command manager).
    Command* release() { return static_cast<Command*>(m_command.release()); }
    // Drops the command without undoing it: the edit stays as it is, unrecorded.
    void reset() { m_command.reset(); }
};
