#pragma once

#include <cstddef>
#include <mutex>

// The bytes of request bodies the stand-in holds at once, over all its connections: each body
// takes its share as it arrives and gives it back once its request has been answered.
class BodyBudget {
public:
    explicit BodyBudget(std::size_t limit) : limit(limit) {}

    // False, taking nothing, when the bytes would pass the limit.
    bool take(std::size_t bytes);
    void giveBack(std::size_t bytes);

private:
    const std::size_t limit;
    std::mutex mutex;
    std::size_t held = 0;
};
