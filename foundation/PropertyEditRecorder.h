#pragma once

#include "foundation/WeakRef.h"

#include <chrono>
#include <functional>
#include <string>

class EntityBase;
class ICommand;
class ICommandManager;

// Makes panel edits undoable: a panel calls record just before it writes a field, and a
// burst of writes to one field of one entity (a dragged slider, typed text) becomes one undo
// step that restores the value from before the burst. Every write is a change the entry from
// the event loop that makes it can take back (ICommandManager::continueLast), so that the
// gate weighs each one, not only the first of a burst.
class PropertyEditRecorder
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Writes further apart than this start a new step.
    static constexpr std::chrono::seconds burstGap{2};

    // The recorder of the property panels, pushing to the registered command manager.
    static PropertyEditRecorder& instance();
    static void record(EntityBase* entity, const char* fieldName) { instance().recordWrite(entity, fieldName); }

    // A null manager means the registered service, looked up at each write; an empty clock
    // means the steady clock.
    explicit PropertyEditRecorder(ICommandManager* manager = nullptr, Clock clock = {});

    void recordWrite(EntityBase* entity, const char* fieldName);
    // A write that goes on with the edit under way however long after the last one (the next
    // keystroke of a text being typed): it joins the last step while that step is still the
    // next undo and edits the same field of the same entity.
    void recordContinuedWrite(EntityBase* entity, const char* fieldName);
    // The edit under way is finished: the next write opens a step of its own.
    void finishStep() { m_lastCommand = nullptr; }
    // Where the steps go: the given manager, else the registered one (null when none is).
    ICommandManager* commandManager() const;

private:
    // Whether the write joins the last step: one that follows within the gap, or any when
    // the gap does not count.
    bool continuesStep(ICommandManager& manager, EntityBase* entity, const char* fieldName,
                       std::chrono::steady_clock::time_point now, bool gapCounts) const;
    void recordWrite(EntityBase* entity, const char* fieldName, bool gapCounts);

    ICommandManager* m_manager;
    Clock m_clock;
    // The last write and the step it belongs to. Only that step can take further writes.
    WeakRef<EntityBase> m_lastEntity;
    std::string m_lastField;
    std::chrono::steady_clock::time_point m_lastWriteAt;
    const ICommand* m_lastCommand = nullptr;
};
