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
// step that restores the value from before the burst.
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
    // Where the steps go: the given manager, else the registered one (null when none is).
    ICommandManager* commandManager() const;

private:
    bool continuesBurst(ICommandManager& manager, EntityBase* entity, const char* fieldName,
                        std::chrono::steady_clock::time_point now) const;

    ICommandManager* m_manager;
    Clock m_clock;
    // The last write and the step it belongs to. Only that step can take further writes.
    WeakRef<EntityBase> m_lastEntity;
    std::string m_lastField;
    std::chrono::steady_clock::time_point m_lastWriteAt;
    const ICommand* m_lastCommand = nullptr;
};
