#pragma once

#include <exception>
#include <functional>
#include <utility>

// The one place where an exception thrown by the program's own code is stopped before it
// unwinds into Qt, which cannot carry it and would end the program. Every entry from the Qt
// event loop runs its work through EventBoundary::run: a widget's event handlers (and so the
// tool handlers they dispatch to), a timer's or a Qt signal's slot, each deferred call. Code
// below an entry never catches for this purpose itself.
//
//     void Home2DView::keyPressEvent(QKeyEvent* event)
//     {
//         EventBoundary::run("plan key press", [&] { m_service->dispatchKeyPress(event); });
//     }
//
// When the work throws (std::exception, engine exceptions included, or anything else), the
// boundary, in this order:
//   1. logs "<where>: <what>";
//   2. takes back every edit under way: each PendingCommand that holds a command undoes and
//      drops it (an edit that spans events keeps its command there from press to release);
//   3. runs the recovery steps, oldest first: each service that keeps state an interrupted
//      entry may leave behind registers one (the 2D view service ends the active tool);
//   4. undoes and drops the commands pushed to the command manager during the failed entry,
//      and undoes the writes that continued a step in it (ICommandManager::continueLast);
//   5. returns false. The program goes on with the document and the undo list as they were
//      before the entry (a redo list that a push inside the entry dropped stays dropped).
// A failing step of its own is logged and the next step still runs. Entries may nest (a
// modal loop inside a handler); each one takes back only what was pushed inside it.
//
// When the work returns and has changed the design (the command manager's change count
// grew: a push, or a write that continued a step, such as a panel's next keystroke), ChangeGate
// decides whether the design may stay as it is: one that its file could not hold is taken back
// the same way (steps 2 to 4, logged as refused) and run returns false; a step the entry only
// continued keeps what it held before the entry. The gate has told the user why.
//
// GUI thread only: a worker thread must not take back edits of the document.
class EventBoundary {
public:
    // Runs the work; true when it returned normally. Never throws.
    template <class Work>
    static bool run(const char* where, Work&& work) noexcept
    {
        const Entry entry;
        try {
            std::forward<Work>(work)();
            return entry.admitted(where);
        } catch (const std::exception& e) {
            entry.fail(where, e.what());
        } catch (...) {
            entry.fail(where, "unknown exception");
        }
        return false;
    }

    // A recovery step, registered for as long as this object lives. The owner keeps it as a
    // member, so the step never outlives what it puts in order:
    //
    //     EventBoundary::Recovery m_recovery{[this] { endActiveTool(); }};
    class Recovery {
    public:
        explicit Recovery(std::function<void()> step);
        ~Recovery();
        Recovery(const Recovery&) = delete;
        Recovery& operator=(const Recovery&) = delete;

    private:
        friend class EventBoundary;
        std::function<void()> m_step;
    };

private:
    // Marks the undo list when an entry begins.
    class Entry {
    public:
        Entry() noexcept;
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        void fail(const char* where, const char* what) const noexcept;
        // Whether the design the entry leaves may stay; if not, takes the entry back.
        bool admitted(const char* where) const noexcept;

    private:
        void takeBack() const noexcept;

        // Where the undo history stood (ICommandManager::Mark).
        int m_undoCount;
        unsigned long long m_writes;
        unsigned m_changeCount;
    };
};
