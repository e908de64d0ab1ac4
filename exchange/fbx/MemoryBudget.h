#pragma once

#include "exchange/fbx/FbxElement.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace fbx {

// Counts what a read keeps before it is allocated, so that a file whose lengths and counts
// lie is refused before they cost memory.
class MemoryBudget
{
public:
    explicit MemoryBudget(std::uint64_t bytes) : m_left(bytes) {}

    // Takes count values of `size` bytes from the budget; throws FormatError when they do not fit.
    void charge(std::uint64_t count, std::size_t size)
    {
        if (count > m_left / size)
            throw FormatError("the file needs more memory than the import allows for a file of its size");
        m_left -= count * size;
    }

    // Appends a value to a list that grows as the file is read: its room doubles, and the new
    // room is charged whole before it is taken, as the old one is still held while the list moves.
    template <typename List>
    typename List::reference append(List& list)
    {
        if (list.size() == list.capacity()) {
            const std::size_t room = std::max<std::size_t>(4, list.capacity() * 2);
            charge(room, sizeof(typename List::value_type));
            list.reserve(room);
        }
        return list.emplace_back();
    }

private:
    std::uint64_t m_left;
};

} // namespace fbx
