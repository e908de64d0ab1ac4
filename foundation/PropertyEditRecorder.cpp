#include "foundation/PropertyEditRecorder.h"

#include "foundation/CommandManager.h"
#include "foundation/EntityBase.h"
#include "foundation/Log.h"
#include "foundation/PropertyModifyCommand.h"

PropertyEditRecorder& PropertyEditRecorder::instance()
{
    static PropertyEditRecorder recorder;
    return recorder;
}

PropertyEditRecorder::PropertyEditRecorder(ICommandManager* manager, Clock clock)
    : m_manager(manager)
    , m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); }))
{
}

bool PropertyEditRecorder::continuesStep(ICommandManager& manager, EntityBase* entity, const char* fieldName,
                                         std::chrono::steady_clock::time_point now, bool gapCounts) const
{
    if (!m_lastCommand || m_lastEntity.get() != entity || m_lastField != fieldName
        || (gapCounts && now - m_lastWriteAt > burstGap))
        return false;
    // After an undo, or once another edit was recorded on top, the burst's step is no longer
    // the next undo and the write needs a step of its own. The command is compared by what
    // it edits too, as its address may have been reused after it was deleted.
    const auto* top = dynamic_cast<const PropertyModifyCommand*>(manager.lastUndoCommand());
    return top == m_lastCommand && top->entity() == entity && top->fieldName() == fieldName;
}

ICommandManager* PropertyEditRecorder::commandManager() const
{
    return m_manager ? m_manager : ICommandManager::service();
}

void PropertyEditRecorder::recordWrite(EntityBase* entity, const char* fieldName)
{
    recordWrite(entity, fieldName, true);
}

void PropertyEditRecorder::recordContinuedWrite(EntityBase* entity, const char* fieldName)
{
    recordWrite(entity, fieldName, false);
}

void PropertyEditRecorder::recordWrite(EntityBase* entity, const char* fieldName, bool gapCounts)
{
    ICommandManager* manager = commandManager();
    if (!entity || !fieldName || !manager)
        return;
    const auto now = m_clock();
    const bool continues = continuesStep(*manager, entity, fieldName, now, gapCounts);
    m_lastWriteAt = now;
    if (continues) {
        // The write joins the step; what it alone changes can still be taken back by the
        // entry that makes it, as a push could, when the design it leaves may not stay.
        manager->continueLast(std::make_unique<PropertyModifyCommand>(entity, fieldName));
        return;
    }
    auto* command = new PropertyModifyCommand(entity, fieldName);
    m_lastEntity.assign(entity);
    m_lastField = fieldName;
    m_lastCommand = command;
    manager->push(command);
    writeLog("time is get");
}
