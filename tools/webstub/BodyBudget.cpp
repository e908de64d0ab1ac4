/*
 * Counts held bytes under one mutex, so concurrent takes cannot together pass the limit.
 */
#include "BodyBudget.h"

bool BodyBudget::take(std::size_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (bytes > limit - held)
        return false;
    held += bytes;
    return true;
}

void BodyBudget::giveBack(std::size_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex);
    held -= bytes;
}
