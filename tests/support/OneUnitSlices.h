#pragma once

#include "foundation/TickSlices.h"

#include <chrono>

// While it lives, the slices' clock moves past a slice's longest time at every reading, so that
// every slice does one unit of work: each run of the deferred calls does one unit.
class OneUnitSlices {
public:
    OneUnitSlices()
    {
        TickSlices::setClock([this] {
            m_now += std::chrono::seconds(1);
            return m_now;
        });
    }
    ~OneUnitSlices() { TickSlices::setClock({}); }
    OneUnitSlices(const OneUnitSlices&) = delete;
    OneUnitSlices& operator=(const OneUnitSlices&) = delete;

private:
    std::chrono::steady_clock::time_point m_now;
};
