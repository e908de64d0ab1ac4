#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class HomeWall;

// The walls one propagation of joint movements has reached; each follows at most once.
// A flat hash set of pointers: a propagation over thousands of walls inserts one pointer
// per wall and must not allocate per wall.
class WallVisitSet {
public:
    WallVisitSet() : m_slots(kInitialSlots, nullptr) {}
    WallVisitSet(std::initializer_list<HomeWall*> walls) : WallVisitSet()
    {
        for (HomeWall* wall : walls)
            insert(wall);
    }

    // False when the wall was in the set already.
    bool insert(HomeWall* wall)
    {
        if ((m_size + 1) * 2 > m_slots.size())
            grow();
        std::size_t i = slotOf(wall);
        while (m_slots[i]) {
            if (m_slots[i] == wall)
                return false;
            i = (i + 1) & (m_slots.size() - 1);
        }
        m_slots[i] = wall;
        ++m_size;
        return true;
    }

    bool contains(const HomeWall* wall) const
    {
        for (std::size_t i = slotOf(wall); m_slots[i]; i = (i + 1) & (m_slots.size() - 1)) {
            if (m_slots[i] == wall)
                return true;
        }
        return false;
    }

    std::size_t size() const { return m_size; }

private:
    static constexpr std::size_t kInitialSlots = 16;

    std::size_t slotOf(const HomeWall* wall) const
    {
        // Fibonacci hashing spreads the aligned addresses over the slots.
        const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(wall));
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (m_slots.size() - 1);
    }

    void grow()
    {
        std::vector<HomeWall*> old(m_slots.size() * 2, nullptr);
        old.swap(m_slots);
        m_size = 0;
        for (HomeWall* wall : old) {
            if (wall)
                insert(wall);
        }
    }

    std::vector<HomeWall*> m_slots;
    std::size_t m_size = 0;
};
