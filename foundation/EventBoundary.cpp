#include "foundation/EventBoundary.h"

#include "foundation/ChangeGate.h"
#include "foundation/CommandManager.h"
#include "foundation/Log.h"
#include "foundation/PendingCommand.h"

#include <vector>

namespace {

std::vector<EventBoundary::Recovery*>& recoverySteps()
{
    static std::vector<EventBoundary::Recovery*> steps;
    return steps;
}

ICommandManager::Mark markNow()
{
    const ICommandManager* commands = ICommandManager::service();
    return commands ? commands->mark() : ICommandManager::Mark{-1, 0};
}

unsigned changeCountNow()
{
    const ICommandManager* commands = ICommandManager::service();
    return commands ? commands->changeCount() : 0;
}

// A step of the recovery that fails is reported and the recovery goes on.
template <class Step>
void recoveryStep(const char* what, Step&& step) noexcept
{
    try {
        step();
    } catch (const std::exception& e) {
        writeLog("recovery (%s) failed: %s", what, e.what());
    } catch (...) {
        writeLog("recovery (%s) failed: unknown exception", what);
    }
}

// The entries under way, nested in modal loops.
int g_entries = 0;

} // namespace

EventBoundary::Recovery::Recovery(std::function<void()> step) : m_step(std::move(step))
{
    recoverySteps().push_back(this);
}

EventBoundary::Recovery::~Recovery()
{
    std::vector<Recovery*>& steps = recoverySteps();
    for (auto it = steps.begin(); it != steps.end(); ++it) {
        if (*it == this) {
            steps.erase(it);
            break;
        }
    }
}

EventBoundary::Entry::Entry() noexcept : m_changeCount(changeCountNow())
{
    const ICommandManager::Mark mark = markNow();
    m_undoCount = mark.undoCount;
    m_writes = mark.writes;
    ++g_entries;
}

EventBoundary::Entry::~Entry()
{
    // Once the outermost entry has ended, no entry can take a single write back.
    if (--g_entries == 0) {
        recoveryStep("settle", [] {
            if (ICommandManager* commands = ICommandManager::service())
                commands->settle();
        });
    }
}

void EventBoundary::Entry::fail(const char* where, const char* what) const noexcept
{
    recoveryStep("log", [where, what] { writeLog("%s: %s", where, what); });
    takeBack();
}

bool EventBoundary::Entry::admitted(const char* where) const noexcept
{
    if (changeCountNow() == m_changeCount)
        return true;
    // A gate that fails to weigh leaves the change standing: the save's check still holds.
    bool admitted = true;
    recoveryStep("change gate", [&admitted] { admitted = ChangeGate::admits(); });
    if (admitted)
        return true;
    recoveryStep("log", [where] { writeLog("%s: refused, the design would be more than its file may hold", where); });
    takeBack();
    return false;
}

void EventBoundary::Entry::takeBack() const noexcept
{
    // Each rollback empties its holder first, so a failing one is not met again.
    while (PendingEdit* held = PendingEdit::newestHeld())
        recoveryStep("edit under way", [held] { held->rollBack(); });
    // By index and re-read each time: a step may register or drop others.
    for (std::size_t i = 0; i < recoverySteps().size(); ++i)
        recoveryStep("service", [i] { recoverySteps()[i]->m_step(); });
    recoveryStep("pushed commands", [this] {
        if (ICommandManager* commands = ICommandManager::service())
            commands->rollBackTo({m_undoCount, m_writes});
    });
}
