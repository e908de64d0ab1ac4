#pragma once

#include <functional>
#include <map>

// Creators keyed by entity type id: what turns an entity into its plan item, its 3D object
// or its panel. Filled at program start and never emptied.
template <class Creator>
class CreatorRegistry {
public:
    // Replaces a creator registered before under the id.
    void registerCreator(int typeId, Creator creator) { m_creators[typeId] = std::move(creator); }
    // The creator under the id, or null when there is none.
    const Creator* find(int typeId) const
    {
        auto it = m_creators.find(typeId);
        return it == m_creators.end() ? nullptr : &it->second;
    }
    const std::map<int, Creator>& creators() const { return m_creators; }

private:
    std::map<int, Creator> m_creators;
};
