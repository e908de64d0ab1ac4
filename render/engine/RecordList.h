#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

// The engine's light records: walked in a list every frame, each found by a key (its light, or
// itself) and taken out in constant time, the last record moving into its place. A design of
// tens of thousands of lights closes without a search through the list for each.
template <class Record>
class RecordList {
public:
    const std::vector<Record*>& records() const { return m_records; }

    void add(const void* key, Record* record)
    {
        m_places[key] = m_records.size();
        m_records.push_back(record);
        m_keys.push_back(key);
    }

    // The record of the key, out of the list; null when it has none. The caller owns it.
    Record* take(const void* key)
    {
        auto found = m_places.find(key);
        if (found == m_places.end())
            return nullptr;
        const size_t place = found->second;
        m_places.erase(found);
        Record* record = m_records[place];
        m_records[place] = m_records.back();
        m_keys[place] = m_keys.back();
        m_records.pop_back();
        m_keys.pop_back();
        if (place < m_records.size())
            m_places[m_keys[place]] = place;
        return record;
    }

    // Empties the list and hands the records over.
    std::vector<Record*> takeAll()
    {
        m_places.clear();
        m_keys.clear();
        return std::exchange(m_records, {});
    }

private:
    std::vector<Record*> m_records;
    std::vector<const void*> m_keys;
    std::unordered_map<const void*, size_t> m_places;
};
