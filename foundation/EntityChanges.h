#pragma once

#include <vector>

class EntityBase;

// What the design being edited weighs depends on every entity's saved state, the parts of
// entities (openings, corners, materials) included, whose own signals their owners do not
// hear. One listener hears of every change here: a field announced (EntityBase::fieldChanged),
// a plan entity's geometry or alive flag changed, or a list of parts grown or shrunk.
namespace entityChanges {

// What changed: what the entity writes, or only whether it is written at all (a plan entity
// deleted or brought back, its element as it was).
enum class Change { Written, Alive };

using Listener = void (*)(void* context, EntityBase* changed, Change change);
// One listener at a time; a null listener ends it.
void listen(Listener listener, void* context);
// Tells the listener, if any, that the entity's saved state may have changed.
void notify(EntityBase* changed, Change change = Change::Written);

} // namespace entityChanges

// While one lives, every entity whose element EntityBase::saveXml makes is listed, in the
// order written: an entity's parts are found by writing it. The innermost one lists.
class WrittenEntities {
public:
    WrittenEntities();
    ~WrittenEntities();
    WrittenEntities(const WrittenEntities&) = delete;
    WrittenEntities& operator=(const WrittenEntities&) = delete;

    const std::vector<EntityBase*>& list() const { return m_list; }
    void clear() { m_list.clear(); }
    // Called by EntityBase::saveXml.
    static void note(EntityBase* entity);

private:
    std::vector<EntityBase*> m_list;
    WrittenEntities* m_outer;
};
