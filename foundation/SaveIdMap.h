#pragma once

#include <cstddef>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

class HomeEntityBase;

// Save id to entity, filled while one design file loads (or one is saved) and dropped
// afterwards. Saved ids count up from 1 in list order, so they index a plain array, which a
// large design's load reads tens of thousands of times; ids far beyond the number entered,
// as a hostile file may carry, and negative ones are kept in a hash map instead, so memory
// stays in proportion to the entries.
class SaveIdMap {
public:
    SaveIdMap() = default;
    // Entered in order, a later entry replacing an earlier one of the same id.
    SaveIdMap(std::initializer_list<std::pair<int, HomeEntityBase*>> entries);

    // Enters a (non-null) entity under id, replacing one entered before under that id.
    void enter(int id, HomeEntityBase* entity);
    // The entity entered last under id, or null.
    HomeEntityBase* find(int id) const;

private:
    // Whether id goes to the array. The bound only grows, so an id that went to the map
    // once may go to the array later (find looks there first), never the other way round.
    bool indexes(int id) const;

    std::vector<HomeEntityBase*> m_byId;
    std::unordered_map<int, HomeEntityBase*> m_others;
    std::size_t m_entered = 0;
};
