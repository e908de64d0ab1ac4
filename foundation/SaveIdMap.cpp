#include "foundation/SaveIdMap.h"

namespace {

// Ids below this always go to the array, however few entries there are.
constexpr std::size_t kMinIndexedIds = 1024;

} // namespace

SaveIdMap::SaveIdMap(std::initializer_list<std::pair<int, HomeEntityBase*>> entries)
{
    for (const auto& [id, entity] : entries)
        enter(id, entity);
}

bool SaveIdMap::indexes(int id) const
{
    return id >= 0 && static_cast<std::size_t>(id) < kMinIndexedIds + 2 * m_entered;
}

void SaveIdMap::enter(int id, HomeEntityBase* entity)
{
    if (indexes(id)) {
        const auto index = static_cast<std::size_t>(id);
        if (index >= m_byId.size())
            m_byId.resize(index + 1);
        m_byId[index] = entity;
    } else {
        m_others[id] = entity;
    }
    ++m_entered;
}

HomeEntityBase* SaveIdMap::find(int id) const
{
    if (id >= 0 && static_cast<std::size_t>(id) < m_byId.size() && m_byId[static_cast<std::size_t>(id)])
        return m_byId[static_cast<std::size_t>(id)];
    const auto it = m_others.find(id);
    return it == m_others.end() ? nullptr : it->second;
}
