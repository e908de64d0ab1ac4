/*
 * Keeps one check for the whole program in a function-local static, created at first use.
 */
#include "foundation/ChangeGate.h"

#include <utility>

namespace {

ChangeGate::Check& check()
{
    static ChangeGate::Check theCheck;
    return theCheck;
}

} // namespace

void ChangeGate::set(Check newCheck)
{
    check() = std::move(newCheck);
}

bool ChangeGate::admits()
{
    return !check() || check()();
}
